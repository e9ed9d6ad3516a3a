#include "backends/sdl/SdlAudio.h"

#include "backends/sdl/StderrCapture.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

namespace sdl {
namespace {
std::set<std::string> reported;
void reportOnce(const std::string& path, const char* why) {
    if (reported.insert(path).second) std::cerr << "makeover: cannot play " << path << ": " << why << "\n";
}
} // namespace

SdlAudio::SdlAudio() {
    // With no sound card ALSA prints lines of its own; the notice below says it all.
    StderrCapture quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        quiet.restore(false);
        std::cerr << "makeover: no sound (" << SDL_GetError() << "); playing on in silence\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    quiet.restore(true);
    Mix_AllocateChannels(32);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [p, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) reportOnce(path, Mix_GetError());
    chunks_[path] = c;
    return c;
}

void SdlAudio::play(int id, const std::string& path, bool loop, float volume) {
    if (!open_) return;
    int vol = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (loop) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        // By content, not by name: a track may be any format SDL_mixer reads.
        music_ = Mix_LoadMUSType_RW(SDL_RWFromFile(path.c_str(), "rb"), MUS_NONE, 1);
        if (!music_) {
            reportOnce(path, Mix_GetError());
            return;
        }
        Mix_VolumeMusic(vol);
        Mix_PlayMusic(music_, -1);
        musicId_ = id;
        return;
    }
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) return;
    Mix_Volume(channel, vol);
    // A channel serves one sound at a time: forget whoever had it.
    for (auto it = channelOf_.begin(); it != channelOf_.end();)
        it = it->second == channel ? channelOf_.erase(it) : std::next(it);
    channelOf_[id] = channel;
}

void SdlAudio::stop(int id) {
    if (!open_) return;
    if (id == musicId_) {
        Mix_HaltMusic();
        musicId_ = -1;
        return;
    }
    auto it = channelOf_.find(id);
    if (it == channelOf_.end()) return;
    Mix_HaltChannel(it->second);
    channelOf_.erase(it);
}

} // namespace sdl
