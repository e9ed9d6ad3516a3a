#pragma once

#include "engine/AudioDevice.h"

#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

// Sound through SDL_mixer: effects on free channels, the looped track as music.
// With no audio device it prints one notice and stays silent.
class SdlAudio : public eng::AudioDevice {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool play(int id, const std::string& path, bool loop, float volume, std::string& why) override;
    void stop(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    bool open() const { return open_; }

  private:
    // A file is decoded once; one that does not decode stays null.
    Mix_Chunk* chunk(const std::string& path, std::string& why);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, std::string> undecodable_; // path -> why
    std::map<int, int> channelOf_;                   // sound id -> channel
    Mix_Music* music_ = nullptr;
    int musicId_ = -1;
};

} // namespace sdl
