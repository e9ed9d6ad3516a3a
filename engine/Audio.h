#pragma once

#include "engine/EventLog.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class AudioDevice;
class Assets;

struct SoundEvent {
    double time = 0;
    std::string file; // empty for a stop
    bool loop = false;
    int id = 0;
    bool stop = false;
    bool muted = false; // played with its kind of sound switched off: logged, not heard
};

// The audio player. Each play returns the next id, from 0; stop by id. Effects
// overlap freely, but there is one background track at a time: starting a looped
// track stops the looped track that plays (recorded like any other stop).
class Audio {
  public:
    // pauseWhenAway: sound pauses while the app is away (setAway), else it plays on.
    Audio(AudioDevice& device, Assets& assets, std::function<double()> clock, bool pauseWhenAway = false);
    int play(const std::string& file, bool loop = false, float volume = 1.0f);
    // The device gets a file ready before its first play (the music tracks, before
    // the first frame); nothing is logged or reported.
    void prepare(const std::string& file);
    void stop(int id);
    // Every play and stop, in order: whole after keepFullLog(), else the latest.
    const std::vector<SoundEvent>& log() const { return log_.items(); }
    void keepFullLog() { log_.keepAll(); }
    int loopingId() const { return loopId_; }
    // The file changed on disk (or came to be): looked up again at its next play.
    void forget(const std::string& file) { sources_.erase(file); }

    // The player's switches. Off is silent, not paused: plays are logged as ever and
    // counted, only the device does not hear them. The looped track goes on in
    // silence and is heard again, from its start, when music is switched back on.
    void setEffectsOn(bool on) { effectsOn_ = on; }
    void setMusicOn(bool on);
    bool effectsOn() const { return effectsOn_; }
    bool musicOn() const { return musicOn_; }

    // The app left (the background) or came back. What sound does meanwhile is decided
    // here, for every backend alike: where the platform asks for it (pauseWhenAway, the
    // browser page) it pauses where it is and goes on when the app is back; elsewhere it
    // plays on. Nothing is played or stopped, so the log stays as it is.
    void setAway(bool away);
    bool away() const { return away_; }

  private:
    struct Source {
        bool found = false;
        std::string path;
    };
    // Looked up on disk at a file's first play only: effects play many times a scene.
    const Source& source(const std::string& file);

    AudioDevice& device_;
    Assets& assets_;
    std::function<double()> clock_;
    EventLog<SoundEvent> log_;
    int nextId_ = 0;
    int loopId_ = -1;
    std::string loopPath_; // the looped track's file, found, for switching music back on
    float loopVolume_ = 1.0f;
    bool effectsOn_ = true;
    bool musicOn_ = true;
    bool pauseWhenAway_;
    bool away_ = false;
    std::unordered_map<std::string, Source> sources_;
};

// Plays an effect once at full volume through the running engine.
int playSound(const std::string& file);

} // namespace eng
