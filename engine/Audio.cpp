#include "engine/Audio.h"

#include "engine/Assets.h"
#include "engine/AudioDevice.h"
#include "engine/Engine.h"

namespace eng {

Audio::Audio(AudioDevice& device, Assets& assets, std::function<double()> clock)
    : device_(device), assets_(assets), clock_(std::move(clock)) {}

int Audio::play(const std::string& file, bool loop, float volume) {
    if (loop && loopId_ >= 0) stop(loopId_);
    int id = nextId_++;
    log_.push({clock_(), file, loop, id, false});
    if (loop) loopId_ = id;
    const Source& s = source(file);
    if (!s.found) {
        assets_.reportProblem(file, "missing sound", "no such file in " + assets_.dir());
        return id;
    }
    std::string why;
    if (!device_.play(id, s.path, loop, volume, why)) assets_.reportProblem(file, "broken sound", why);
    return id;
}

const Audio::Source& Audio::source(const std::string& file) {
    auto it = sources_.find(file);
    if (it == sources_.end())
        it = sources_.emplace(file, Source{assets_.exists(file), assets_.path(file)}).first;
    return it->second;
}

int playSound(const std::string& file) {
    return Engine::get().audio().play(file);
}

void Audio::setAway(bool away) {
    if (away == away_) return;
    away_ = away;
    if (away)
        device_.pauseAll();
    else
        device_.resumeAll();
}

void Audio::stop(int id) {
    log_.push({clock_(), "", false, id, true});
    if (id == loopId_) loopId_ = -1;
    device_.stop(id);
}

} // namespace eng
