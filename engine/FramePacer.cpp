#include "engine/FramePacer.h"

#include <algorithm>

namespace eng {

int FramePacer::due(double now) {
    owed_ = std::clamp(owed_ + (now - last_), 0.0, 0.25); // a clock that went back owes nothing
    last_ = now;
    int steps = 0;
    // A hair of slack: a frame exactly one step long (a 60 Hz display) is one step,
    // not none now and two next time for want of the last bit of a rounding.
    while (owed_ >= step_ * (1 - 1e-9)) {
        owed_ = std::max(0.0, owed_ - step_);
        ++steps;
    }
    return steps;
}

double FramePacer::untilNext(double now) const {
    return std::max(0.0, step_ - owed_ - (now - last_));
}

void FramePacer::restart(double now) {
    last_ = now;
    owed_ = 0;
}

} // namespace eng
