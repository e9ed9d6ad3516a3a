#pragma once

#include <cstddef>
#include <string>

namespace eng {

// What actually makes the sound. Ids are chosen by the engine's Audio, which also
// enforces one looped track at a time; a device only plays and stops. A device that
// cannot open a sound card stays silent and never fails.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // No sound file larger than this is read (the longest music track is far below it).
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    // Returns false, with the reason in `why`, when this file cannot be played at all (it
    // does not decode); the engine reports that once. Silence for want of a sound card
    // is not a failure.
    virtual bool play(int id, const std::string& path, bool loop, float volume, std::string& why) = 0;
    virtual void stop(int id) = 0;
    // Gets a file ready ahead of its first play (read, decoded, checked), so that play
    // costs its frame nothing. Reports nothing: a file that cannot be had is told at play.
    virtual void prepare(const std::string& /*path*/) {}
    // Holds every sound where it is, and lets them go on (Audio's away policy).
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

// No sound card: silence.
class NullAudioDevice : public AudioDevice {
  public:
    bool play(int, const std::string&, bool, float, std::string&) override { return true; }
    void stop(int) override {}
    void pauseAll() override {}
    void resumeAll() override {}
};

} // namespace eng
