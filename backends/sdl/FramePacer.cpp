/*
 * Turns elapsed clock time into whole fixed steps and carries the remainder over to the next call.
 */
#include "backends/sdl/FramePacer.h"

#include <algorithm>

namespace sdl {

int FramePacer::due(double now) {
    // Time owed beyond 0.25 is dropped, so a long stall brings only a bounded burst of steps.
    owed_ = std::min(owed_ + (now - last_), 0.25);
    last_ = now;
    int steps = 0;
    while (owed_ >= step_) {
        owed_ -= step_;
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

} // namespace sdl
