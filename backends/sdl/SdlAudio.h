#pragma once

#include "backends/sdl/MixGain.h"
#include "engine/AudioDevice.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

// Sound through SDL_mixer: effects on free channels, the looped track as music.
// With no audio device it prints one notice and stays silent. Files are read here,
// as plain files of a bounded size, and handed to the mixer from memory: the mixer
// never opens a path itself. What the decoder prints about a damaged file is held
// back and told once, by the engine, as the file's problem; a damaged track is then
// looped from its sound decoded once, so the decoder does not complain again at
// every round and every reload.
// The mix never reaches full scale: the voices playing together are turned down as
// it takes (MixGain).
class SdlAudio : public eng::AudioDevice {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool play(int id, const std::string& path, bool loop, float volume, std::string& why) override;
    void stop(int id) override;
    // A track is decoded whole once before it streams (its damage and its peak): done
    // here, that costs no frame.
    void prepare(const std::string& path) override;
    void pauseAll() override;
    void resumeAll() override;
    // The file changed on disk: decoded again for its next play, and the track playing
    // from it starts again from it. False with why when it does not decode: the old
    // sound stays.
    bool reload(const std::string& path, std::string& why);
    bool open() const { return open_; }

  private:
    // A file decoded whole, once: null when it does not decode (`why` says why), with
    // `why` also set when the decoder complained but gave a sound.
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string why;
    };
    static Decoded load(const std::string& path);
    const Decoded& effect(const std::string& path);
    bool playTrack(int id, const std::string& path, float volume, std::string& why);
    void probeTrack(const std::string& path);
    void stopTrack();
    void forgetChannel(int channel);
    // Sets every playing effect's volume (and the next one's, on `next`) for the mix.
    void balance(int next, MixGain::Voice voice);

    bool open_ = false;
    std::map<std::string, Decoded> effects_;
    // Tracks the decoder complained about, looped from their decoded sound; a track
    // found clean is streamed, and not kept decoded.
    std::map<std::string, Decoded> damagedTracks_;
    std::map<std::string, bool> cleanTracks_;
    std::map<int, int> channelOf_;         // sound id -> channel
    std::vector<std::uint8_t> musicBytes_; // what music_ streams from
    Mix_Music* music_ = nullptr;
    int musicChannel_ = -1; // the channel a damaged track loops on
    int musicId_ = -1;
    std::string musicPath_; // the track last played, and its volume
    float musicVolume_ = 1;
    MixGain::Voice musicVoice_;
    std::map<std::string, double> peaks_;   // path -> peak of its chunk or track
    std::map<int, MixGain::Voice> voiceOf_; // channel -> what plays on it
    std::uint16_t format_ = 0;
};

} // namespace sdl
