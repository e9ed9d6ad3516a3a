#include "engine/Audio.h"

#include "engine/Assets.h"
#include "engine/AudioDevice.h"
#include "engine/Engine.h"

namespace eng {

Audio::Audio(AudioDevice* device, Assets& assets, std::function<double()> clock)
    : device_(device), assets_(assets), clock_(std::move(clock)) {}

int Audio::play(const std::string& file, bool loop, float volume) {
    if (loop && loopId_ >= 0) stop(loopId_);
    int id = nextId_++;
    log_.push({clock_(), file, loop, id, false});
    if (loop) loopId_ = id;
    if (!assets_.exists(file)) {
        assets_.reportProblem(file, "missing sound", "no such file in " + assets_.dir());
        return id;
    }
    std::string why;
    if (device_ && !device_->play(id, assets_.path(file), loop, volume, why))
        assets_.reportProblem(file, "broken sound", why);
    return id;
}

int playSound(const std::string& file) {
    return Engine::get().audio().play(file);
}

void Audio::stop(int id) {
    log_.push({clock_(), "", false, id, true});
    if (id == loopId_) loopId_ = -1;
    if (device_) device_->stop(id);
}

} // namespace eng
