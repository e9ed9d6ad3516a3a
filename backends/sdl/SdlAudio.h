#pragma once

#include "backends/sdl/MixGain.h"
#include "engine/AudioDevice.h"

#include <cstdint>
#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

// Sound through SDL_mixer: effects on free channels, the looped track as music.
// With no audio device it prints one notice and stays silent. The mix never reaches
// full scale: the voices playing together are turned down as it takes (MixGain).
class SdlAudio : public eng::AudioDevice {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool play(int id, const std::string& path, bool loop, float volume, std::string& why) override;
    void stop(int id) override;
    bool open() const { return open_; }

  private:
    // A file is decoded once; one that does not decode stays null.
    Mix_Chunk* chunk(const std::string& path, std::string& why);
    // The peak of a track, decoded once to find it.
    double trackPeak(const std::string& path);
    // Sets every playing effect's volume (and the next one's, on `next`) for the mix.
    void balance(int next, MixGain::Voice voice);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, std::string> undecodable_; // path -> why
    std::map<int, int> channelOf_;                   // sound id -> channel
    Mix_Music* music_ = nullptr;
    int musicId_ = -1;
    MixGain::Voice musicVoice_;
    std::map<std::string, double> peaks_;   // path -> peak of its chunk or track
    std::map<int, MixGain::Voice> voiceOf_; // channel -> what plays on it
    std::uint16_t format_ = 0;
};

} // namespace sdl
