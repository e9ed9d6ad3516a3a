/*
 * Records each sound request in the log, then passes to the device those that should be heard. The
 * current loop is remembered by id, path and volume, so that switching music back on can start it
 * again, and file lookups are cached by name.
 */
#include "engine/Audio.h"

#include "engine/Assets.h"
#include "engine/AudioDevice.h"
#include "engine/Engine.h"

namespace eng {

Audio::Audio(AudioDevice& device, Assets& assets, std::function<double()> clock, bool pauseWhenAway)
    : device_(device), assets_(assets), clock_(std::move(clock)), pauseWhenAway_(pauseWhenAway) {}

int Audio::play(const std::string& file, bool loop, float volume) {
    // The old loop is stopped before the new id is taken, so the log shows the stop first.
    if (loop && loopId_ >= 0) stop(loopId_);
    int id = nextId_++;
    const bool heard = loop ? musicOn_ : effectsOn_;
    log_.push({clock_(), file, loop, id, false, !heard});
    if (loop) {
        loopId_ = id;
        // Stays empty when the file is missing, which tells setMusicOn() there is nothing to
        // start.
        loopPath_.clear();
        loopVolume_ = volume;
    }
    const Source& s = source(file);
    if (!s.found) return id; // reported when it was looked up
    if (loop) loopPath_ = s.path;
    std::string why;
    if (heard && !device_.play(id, s.path, loop, volume, why))
        assets_.reportProblem(file, "broken sound", why);
    return id;
}

void Audio::setMusicOn(bool on) {
    if (on == musicOn_) return;
    musicOn_ = on;
    if (loopId_ < 0 || loopPath_.empty()) return;
    std::string why;
    if (!on)
        device_.stop(loopId_);
    else
        device_.play(loopId_, loopPath_, true, loopVolume_, why); // a broken track was reported at its play
}

const Audio::Source& Audio::source(const std::string& file) {
    auto it = sources_.find(file);
    // Missing files are cached as well, so they are not checked again until forget() drops the
    // entry.
    if (it == sources_.end())
        it = sources_
                 .emplace(file, Source{assets_.check(file, "sound", AudioDevice::kMaxFileBytes),
                                       assets_.path(file)})
                 .first;
    return it->second;
}

void Audio::prepare(const std::string& file) {
    if (assets_.exists(file)) device_.prepare(assets_.path(file));
}

int playSound(const std::string& file) {
    return Engine::get().audio().play(file);
}

void Audio::setAway(bool away) {
    if (away == away_) return;
    away_ = away;
    if (!pauseWhenAway_) return;
    if (away)
        device_.pauseAll();
    else
        device_.resumeAll();
}

void Audio::stop(int id) {
    log_.push({clock_(), "", false, id, true});
    if (id == loopId_) {
        loopId_ = -1;
        loopPath_.clear();
    }
    device_.stop(id);
}

} // namespace eng
