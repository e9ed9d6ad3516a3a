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
    int frequency = 0, channels = 0;
    Mix_QuerySpec(&frequency, &format_, &channels);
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
        peaks_[path] = MixGain::peakOf(c, format_);
    }
    if (!it->second) why = undecodable_[path];
    return it->second;
}

bool SdlAudio::play(int id, const std::string& path, bool loop, float volume, std::string& why) {
    if (!open_) return true;
    if (loop) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        // By content, not by name: a track may be any format SDL_mixer reads.
        music_ = Mix_LoadMUSType_RW(SDL_RWFromFile(path.c_str(), "rb"), MUS_NONE, 1);
        if (!music_) {
            why = Mix_GetError();
            return false;
        }
        musicVoice_ = {trackPeak(path), std::clamp(volume, 0.0f, 1.0f)};
        Mix_VolumeMusic(static_cast<int>(MixGain::musicVolume(musicVoice_) * MIX_MAX_VOLUME));
        Mix_PlayMusic(music_, -1);
        musicId_ = id;
        balance(-1, {});
        return true;
    }
    Mix_Chunk* c = chunk(path, why);
    if (!c) return false;
    // Every channel busy: this effect is dropped, the file is fine.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return true;
    // Turned down with the others before it starts, so no sample of it passes the ceiling.
    balance(channel, {peaks_[path], std::clamp(volume, 0.0f, 1.0f)});
    channel = Mix_PlayChannel(channel, c, 0);
    if (channel < 0) return true;
    // A channel serves one sound at a time: forget whoever had it.
    for (auto it = channelOf_.begin(); it != channelOf_.end();)
        it = it->second == channel ? channelOf_.erase(it) : std::next(it);
    channelOf_[id] = channel;
    return true;
}

double SdlAudio::trackPeak(const std::string& path) {
    auto it = peaks_.find(path);
    if (it != peaks_.end()) return it->second;
    // A track is streamed; its peak comes from decoding it whole once (a few MB for a moment).
    Mix_Chunk* whole = Mix_LoadWAV(path.c_str());
    double peak = MixGain::peakOf(whole, format_);
    if (whole) Mix_FreeChunk(whole);
    return peaks_[path] = peak;
}

void SdlAudio::balance(int next, MixGain::Voice voice) {
    std::vector<int> channels;
    std::vector<MixGain::Voice> voices;
    for (auto it = voiceOf_.begin(); it != voiceOf_.end();) {
        if (it->first != next && Mix_Playing(it->first)) {
            channels.push_back(it->first);
            voices.push_back(it->second);
            ++it;
        } else {
            it = voiceOf_.erase(it);
        }
    }
    if (next >= 0) {
        channels.push_back(next);
        voices.push_back(voice);
        voiceOf_[next] = voice;
    }
    const bool music = music_ && Mix_PlayingMusic();
    const double gain = MixGain::effectsGain(voices, music ? &musicVoice_ : nullptr);
    // Rounded down: the sum stays under the ceiling.
    for (std::size_t i = 0; i < channels.size(); ++i)
        Mix_Volume(channels[i], static_cast<int>(std::floor(voices[i].volume * gain * MIX_MAX_VOLUME)));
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
