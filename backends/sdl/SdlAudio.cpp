#include "backends/sdl/SdlAudio.h"

#include "backends/sdl/StderrCapture.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace sdl {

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

Mix_Chunk* SdlAudio::chunk(const std::string& path, std::string& why) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) {
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) undecodable_[path] = Mix_GetError();
        it = chunks_.emplace(path, c).first;
    }
    if (!it->second) why = undecodable_[path];
    return it->second;
}

bool SdlAudio::play(int id, const std::string& path, bool loop, float volume, std::string& why) {
    if (!open_) return true;
    int vol = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (loop) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        // By content, not by name: a track may be any format SDL_mixer reads.
        music_ = Mix_LoadMUSType_RW(SDL_RWFromFile(path.c_str(), "rb"), MUS_NONE, 1);
        if (!music_) {
            why = Mix_GetError();
            return false;
        }
        Mix_VolumeMusic(vol);
        Mix_PlayMusic(music_, -1);
        musicId_ = id;
        return true;
    }
    Mix_Chunk* c = chunk(path, why);
    if (!c) return false;
    // Every channel busy: this effect is dropped, the file is fine.
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) return true;
    Mix_Volume(channel, vol);
    // A channel serves one sound at a time: forget whoever had it.
    for (auto it = channelOf_.begin(); it != channelOf_.end();)
        it = it->second == channel ? channelOf_.erase(it) : std::next(it);
    channelOf_[id] = channel;
    return true;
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

void SdlAudio::pauseAll() {
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

} // namespace sdl
