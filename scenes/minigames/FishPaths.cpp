/*
 * Provides the two actions the fish game runs. Swim passes its work to a moveTo and keeps the
 * fish's Course in step with it, so that the speed is known between frames. Lookout moves nothing,
 * but gives the clock its next stopping point through untilMoment() and reports each stretch
 * through step().
 */
#include "scenes/minigames/FishPaths.h"

#include "engine/Actions.h"
#include "engine/Node.h"

#include <utility>

namespace fishpath {
namespace {

class Swim : public eng::Action {
  public:
    Swim(double seconds, eng::Vec2 to, Course& course)
        : move_(eng::moveTo(seconds, to)), seconds_(seconds), to_(to), course_(course) {}
    void start(eng::Node* target) override {
        Action::start(target);
        move_->start(target);
        // Worked out at the start, not in the constructor, because a swim later in a sequence
        // begins wherever the fish then is.
        course_.head(target->position(), to_, seconds_);
    }
    double step(double dt, const eng::ActionRun& run) override {
        double left = move_->step(dt, run);
        // A result of 0 or more means the move has ended; from then on the fish counts as standing
        // still.
        if (left >= 0) course_.stop();
        return left;
    }
    double duration() const override { return move_->duration(); }
    double untilMoment() const override { return move_->untilMoment(); }

  private:
    eng::ActionPtr move_;
    double seconds_;
    eng::Vec2 to_;
    Course& course_;
};

class Lookout : public eng::Action {
  public:
    Lookout(std::function<double()> ahead, std::function<void(double, bool)> passed)
        : ahead_(std::move(ahead)), passed_(std::move(passed)) {}
    double step(double dt, const eng::ActionRun&) override {
        // The clock never passes the moment asked for, so reaching it is arriving there.
        bool reached = dt >= until_ - kEpsilon;
        until_ = kForever;
        passed_(dt, reached);
        return -1;
    }
    double duration() const override { return kForever; }
    // Asked before every stretch, when every box is where that stretch begins.
    double untilMoment() const override {
        until_ = ahead_();
        return until_;
    }

  private:
    std::function<double()> ahead_;
    std::function<void(double, bool)> passed_;
    mutable double until_ = kForever;
};

} // namespace

void Course::head(eng::Vec2 from, eng::Vec2 to, double seconds) {
    // A swim that takes no time would divide by zero, so its course is stillness.
    if (seconds <= 0) {
        stop();
        return;
    }
    // From x -180 to 820 in 10 s gives 100 points a second.
    velocity = {(static_cast<double>(to.x) - from.x) / seconds,
                (static_cast<double>(to.y) - from.y) / seconds};
}

eng::ActionPtr swimTo(double seconds, eng::Vec2 to, Course& course) {
    return std::make_unique<Swim>(seconds, to, course);
}

eng::ActionPtr lookout(std::function<double()> ahead, std::function<void(double, bool)> passed) {
    return std::make_unique<Lookout>(std::move(ahead), std::move(passed));
}

} // namespace fishpath
