#include "backends/sdl/SdlAudio.h"

#include "backends/sdl/StderrCapture.h"
#include "engine/PlainFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace sdl {
namespace {

// The decoder's first complaint, as a reason: "damaged sound data (the decoder says
// "...", and 14 lines more)".
std::string complaint(const std::string& said) {
    std::size_t lines = 0;
    std::string first;
    for (std::size_t at = 0; at < said.size();) {
        std::size_t end = said.find('\n', at);
        if (end == std::string::npos) end = said.size();
        std::string line = said.substr(at, end - at);
        line.erase(0, line.find_first_not_of(" \t\r"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty() && lines++ == 0) first = line.substr(0, 160);
        at = end + 1;
    }
    std::string why = "damaged sound data (the decoder says \"" + first + "\"";
    if (lines > 1) why += ", and more";
    return why + "); playing what decodes";
}

// Decodes a whole file from its bytes with the decoder's own lines held back.
Mix_Chunk* decode(const std::vector<std::uint8_t>& bytes, std::string& said) {
    StderrCapture held;
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    said = held.take();
    return c;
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
    int frequency = 0, channels = 0;
    Mix_QuerySpec(&frequency, &format_, &channels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto* sounds : {&effects_, &damagedTracks_})
        for (auto& [p, d] : *sounds)
            if (d.chunk) Mix_FreeChunk(d.chunk);
    Mix_CloseAudio();
}

// Reads and decodes `path` whole.
SdlAudio::Decoded SdlAudio::load(const std::string& path) {
    Decoded d;
    std::vector<std::uint8_t> bytes;
    const eng::FileRead r = eng::readPlainFile(path, eng::AudioDevice::kMaxFileBytes, bytes);
    if (!r.ok()) {
        d.why = r.why();
        return d;
    }
    std::string said;
    d.chunk = decode(bytes, said);
    if (!d.chunk)
        d.why = Mix_GetError();
    else if (said.find_first_not_of(" \t\r\n") != std::string::npos)
        d.why = complaint(said);
    return d;
}

const SdlAudio::Decoded& SdlAudio::effect(const std::string& path) {
    auto it = effects_.find(path);
    if (it == effects_.end()) {
        it = effects_.emplace(path, load(path)).first;
        peaks_[path] = MixGain::peakOf(it->second.chunk, format_);
    }
    return it->second;
}

// A channel serves one sound at a time: forget whoever had it.
void SdlAudio::forgetChannel(int channel) {
    for (auto it = channelOf_.begin(); it != channelOf_.end();)
        it = it->second == channel ? channelOf_.erase(it) : std::next(it);
}

void SdlAudio::stopTrack() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.clear();
    if (musicChannel_ >= 0) Mix_HaltChannel(musicChannel_);
    musicChannel_ = -1;
    musicId_ = -1;
}

void SdlAudio::prepare(const std::string& path) {
    if (open_) probeTrack(path);
}

void SdlAudio::probeTrack(const std::string& path) {
    if (cleanTracks_.count(path) || damagedTracks_.count(path)) return;
    Decoded d = load(path);
    // Decoded whole anyway: its peak, for the mix.
    peaks_[path] = MixGain::peakOf(d.chunk, format_);
    if (d.chunk && !d.why.empty()) {
        damagedTracks_.emplace(path, d);
    } else {
        if (d.chunk) Mix_FreeChunk(d.chunk);
        cleanTracks_[path] = true;
    }
}

bool SdlAudio::playTrack(int id, const std::string& path, float volume, std::string& why) {
    stopTrack();
    musicPath_ = path;
    musicVolume_ = volume;
    // The first time a track plays it is decoded once, its decoder's lines held back:
    // streamed, a damaged track would have them printed at every round.
    probeTrack(path);
    auto peak = peaks_.find(path);
    musicVoice_ = {peak != peaks_.end() ? peak->second : 1.0, volume};
    const int musicVolume = static_cast<int>(MixGain::musicVolume(musicVoice_) * MIX_MAX_VOLUME);
    if (auto damaged = damagedTracks_.find(path); damaged != damagedTracks_.end()) {
        musicChannel_ = Mix_PlayChannel(-1, damaged->second.chunk, -1);
        if (musicChannel_ >= 0) {
            Mix_Volume(musicChannel_, musicVolume);
            forgetChannel(musicChannel_);
            voiceOf_.erase(musicChannel_);
        }
        musicId_ = id;
        why = damaged->second.why;
        return false; // it plays; the engine tells its problem once
    }
    const eng::FileRead r = eng::readPlainFile(path, kMaxFileBytes, musicBytes_);
    if (!r.ok()) {
        why = r.why();
        return false;
    }
    // By content, not by name: a track may be any format SDL_mixer reads. It streams
    // from musicBytes_, kept while it plays.
    StderrCapture held;
    music_ = Mix_LoadMUSType_RW(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())),
                                MUS_NONE, 1);
    held.take();
    if (!music_) {
        why = Mix_GetError();
        musicBytes_.clear();
        return false;
    }
    Mix_VolumeMusic(musicVolume);
    Mix_PlayMusic(music_, -1);
    musicId_ = id;
    balance(-1, {});
    return true;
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
    const bool music = musicId_ >= 0;
    const double gain = MixGain::effectsGain(voices, music ? &musicVoice_ : nullptr);
    // Rounded down: the sum stays under the ceiling.
    for (std::size_t i = 0; i < channels.size(); ++i)
        Mix_Volume(channels[i], static_cast<int>(std::floor(voices[i].volume * gain * MIX_MAX_VOLUME)));
}

bool SdlAudio::play(int id, const std::string& path, bool loop, float volume, std::string& why) {
    if (!open_) return true;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (loop) return playTrack(id, path, volume, why);
    const Decoded& d = effect(path);
    if (!d.chunk) {
        why = d.why;
        return false;
    }
    // Every channel busy: this effect is dropped, the file is fine. Else it is turned
    // down with the others before it starts, so no sample of it passes the ceiling.
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) {
        balance(channel, {peaks_[path], volume});
        channel = Mix_PlayChannel(channel, d.chunk, 0);
    }
    if (channel >= 0) {
        forgetChannel(channel);
        channelOf_[id] = channel;
    }
    why = d.why;
    return why.empty();
}

bool SdlAudio::reload(const std::string& path, std::string& why) {
    if (!open_) return true;
    Decoded fresh = load(path);
    if (!fresh.chunk) {
        why = fresh.why;
        return false;
    }
    peaks_[path] = MixGain::peakOf(fresh.chunk, format_);
    if (auto it = effects_.find(path); it != effects_.end()) {
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk); // halts the channels playing it
        it->second = fresh;
    } else {
        Mix_FreeChunk(fresh.chunk);
    }
    // A track is judged afresh at its next play; the one playing starts again from it.
    const bool playing = path == musicPath_ && musicId_ >= 0;
    const int id = musicId_;
    if (playing) stopTrack();
    if (auto damaged = damagedTracks_.find(path); damaged != damagedTracks_.end()) {
        if (damaged->second.chunk) Mix_FreeChunk(damaged->second.chunk);
        damagedTracks_.erase(damaged);
    }
    cleanTracks_.erase(path);
    if (playing) {
        std::string ignored; // it decoded just now
        playTrack(id, path, musicVolume_, ignored);
    }
    return true;
}

void SdlAudio::stop(int id) {
    if (!open_) return;
    if (id == musicId_) {
        stopTrack();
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
