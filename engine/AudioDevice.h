#pragma once

#include <string>

namespace eng {

// What actually makes the sound. Ids are chosen by the engine's Audio, which also
// enforces one looped track at a time; a device only plays and stops. A device that
// cannot open a sound card stays silent and never fails.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void play(int id, const std::string& path, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
};

class NullAudioDevice : public AudioDevice {
  public:
    void play(int, const std::string&, bool, float) override {}
    void stop(int) override {}
};

} // namespace eng
