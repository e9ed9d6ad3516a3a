#pragma once

#include "engine/AudioDevice.h"

namespace web {

// Sound through the browser's Web Audio (library_audio.js): effects overlap, the looped
// track starts once the first touch has unlocked sound, and a page that may not
// play sound stays silent.
class WebAudio : public eng::AudioDevice {
  public:
    WebAudio();
    // The browser decodes a sound when it first plays, after this returns: a file that
    // does not decode is reported on the console then, once.
    bool play(int id, const std::string& path, bool loop, float volume, std::string& why) override;
    void stop(int id) override;
    // The page went to the background, or came back (the context suspends and resumes).
    void pauseAll() override;
    void resumeAll() override;
};

} // namespace web
