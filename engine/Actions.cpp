/*
 * Turns stretches of frame time into changes on a node, through small classes that are reached
 * only by the factory functions at the end. Timed actions derive from Interval, which converts
 * elapsed time into progress for update(); immediate ones derive from Instant and hand back all
 * the time they are given. Sequence, Spawn and Repeat own their children and pass on both start()
 * and the time a finished child left over, so nested actions keep exact timing whatever the frame
 * length. start() must come before step(), because it stores the target and lets each action read
 * its starting values.
 */
#include "engine/Actions.h"

#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {
namespace {

// An action that spreads over a duration and is told its progress, 0 to 1.
class Interval : public Action {
  public:
    // Negative durations become zero, which makes the action finish on its first step.
    explicit Interval(double seconds) : duration_(std::max(0.0, seconds)) {}
    void start(Node* target) override {
        Action::start(target);
        elapsed_ = 0;
        begin();
    }
    // With a duration of 1 and 0.95 elapsed, a dt of 0.1 applies update(1.0) and returns about
    // 0.05 for the next action.
    double step(double dt, const ActionRun&) override {
        elapsed_ += dt;
        // A zero duration ends here too, so the division below never has a zero divisor.
        if (elapsed_ >= duration_ - kEpsilon) {
            // Exactly 1 is passed, not the raw ratio, so the end value is hit without rounding
            // drift or overshoot.
            update(1.0);
            return std::max(0.0, elapsed_ - duration_);
        }
        update(elapsed_ / duration_);
        return -1;
    }
    double duration() const override { return duration_; }
    double untilMoment() const override { return std::max(0.0, duration_ - elapsed_); }

  protected:
    // Runs on every start(), so a repeated action reads the node's state afresh for each round.
    virtual void begin() {}
    virtual void update(double t) = 0;

  private:
    double duration_;
    double elapsed_ = 0;
};

class Instant : public Action {
  public:
    // The time is returned untouched, so what follows in a sequence still gets the whole of it in
    // the same step.
    double step(double dt, const ActionRun&) override {
        run();
        return dt;
    }
    double duration() const override { return 0; }
    double untilMoment() const override { return 0; }

  protected:
    virtual void run() = 0;
};

// Moves add to whatever else moves the node at the same time (a slide-in and a
// bob running together), by following the node's position from the last update.
class MoveBy : public Interval {
  public:
    // The vector is stored twice: as the displacement for a relative move, and as the destination
    // from which begin() works out the displacement of an absolute one.
    MoveBy(double seconds, Vec2 by, bool absolute)
        : Interval(seconds), delta_(by), absolute_(absolute), to_(by) {}

  protected:
    void begin() override {
        start_ = previous_ = target_->position();
        // Worked out per run, since the distance to a fixed destination depends on where the node
        // stands now.
        if (absolute_) delta_ = to_ - start_;
    }
    void update(double t) override {
        Vec2 now = target_->position();
        // Movement made by others since the last update shifts the origin. For a move by 100,
        // halfway is 50; if something else adds 10, the origin becomes 10 and the move ends at
        // 110.
        start_ = start_ + (now - previous_);
        Vec2 p = start_ + delta_ * static_cast<float>(t);
        target_->setPosition(p);
        previous_ = p;
    }

  private:
    Vec2 delta_;
    bool absolute_;
    Vec2 to_;
    Vec2 start_;
    Vec2 previous_;
};

// Unlike the moves, this writes absolute values computed from the scale at the start, so scale
// changes made by others during the run are overwritten.
class ScaleTo : public Interval {
  public:
    ScaleTo(double seconds, float sx, float sy) : Interval(seconds), toX_(sx), toY_(sy) {}

  protected:
    void begin() override {
        fromX_ = target_->scaleX();
        fromY_ = target_->scaleY();
    }
    void update(double t) override {
        target_->setScaleX(fromX_ + (toX_ - fromX_) * static_cast<float>(t));
        target_->setScaleY(fromY_ + (toY_ - fromY_) * static_cast<float>(t));
    }

  private:
    float toX_, toY_;
    float fromX_ = 1, fromY_ = 1;
};

class RotateBy : public Interval {
  public:
    RotateBy(double seconds, float degrees) : Interval(seconds), delta_(degrees) {}

  protected:
    void begin() override { start_ = previous_ = target_->rotation(); }
    void update(double t) override {
        // The same following as in MoveBy: turns made by others are added to the origin, so two
        // rotations can run together.
        start_ += target_->rotation() - previous_;
        float r = start_ + delta_ * static_cast<float>(t);
        target_->setRotation(r);
        previous_ = r;
    }

  private:
    float delta_;
    float start_ = 0;
    float previous_ = 0;
};

class RotateTo : public Interval {
  public:
    RotateTo(double seconds, float degrees) : Interval(seconds), to_(degrees) {}

  protected:
    void begin() override {
        // Whole turns are dropped first, so a node at 730 degrees continues from 10 and does not
        // unwind two turns.
        start_ = std::fmod(target_->rotation(), 360.0f);
        delta_ = to_ - start_;
        // From 10 to 350 the plain difference is 340; it becomes -20, and the node ends at -10,
        // the same heading.
        if (delta_ > 180) delta_ -= 360;
        if (delta_ < -180) delta_ += 360;
    }
    void update(double t) override { target_->setRotation(start_ + delta_ * static_cast<float>(t)); }

  private:
    float to_;
    float start_ = 0;
    float delta_ = 0;
};

class FadeTo : public Interval {
  public:
    FadeTo(double seconds, std::uint8_t to) : Interval(seconds), to_(to) {}

  protected:
    void begin() override { from_ = target_->opacity(); }
    void update(double t) override {
        // Computed in floating point and rounded to the nearest step: fading from 255 to 0 gives
        // 127.5 halfway, which is stored as 128.
        double o = from_ + (static_cast<double>(to_) - from_) * t;
        target_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(o, 0.0, 255.0))));
    }

  private:
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

class Blink : public Interval {
  public:
    // At least one blink, because update() divides by the count.
    Blink(double seconds, int times) : Interval(seconds), times_(std::max(1, times)) {}

  protected:
    // Remembered so that the end of the blink restores a hidden node to hidden as well.
    void begin() override { original_ = target_->visible(); }
    void update(double t) override {
        if (t >= 1.0) {
            target_->setVisible(original_);
            return;
        }
        double slice = 1.0 / times_;
        // Each slice is hidden in its first half and visible in its second. With two blinks a
        // slice is 0.5, so progress 0.1 hides the node and 0.3 shows it.
        target_->setVisible(std::fmod(t, slice) > slice / 2);
    }

  private:
    int times_;
    bool original_ = true;
};

class Delay : public Interval {
  public:
    using Interval::Interval;

  protected:
    void update(double) override {}
};

// The function may stop or destroy the very node it runs for, which is why the containers ask
// run.stopped() right after stepping a child.
class CallFunc : public Instant {
  public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

  protected:
    void run() override {
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};

class SetVisible : public Instant {
  public:
    explicit SetVisible(bool v) : visible_(v) {}

  protected:
    void run() override { target_->setVisible(visible_); }

  private:
    bool visible_;
};

// Runs its steps one after another, at most one being active; several short ones can finish within
// a single step() call.
class Sequence : public Action {
  public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {}
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        // Only the first step is started here. Later ones start when their turn comes, so they
        // read the node as the earlier steps left it.
        if (!steps_.empty()) steps_[0]->start(target);
    }
    double step(double dt, const ActionRun& run) override {
        double remaining = dt;
        while (index_ < steps_.size()) {
            double left = steps_[index_]->step(remaining, run);
            // The stop check must come before index_ moves on and the next step starts, or a
            // stopped sequence would go on acting on its target.
            if (run.stopped() || left < 0) return -1;
            remaining = left;
            if (++index_ < steps_.size()) steps_[index_]->start(target_);
        }
        // Reached when every step is done, and at once for an empty sequence, which uses no time.
        // A 0.1 delay followed by a call, stepped by 0.15, makes the call and returns 0.05.
        return remaining;
    }
    double duration() const override {
        double d = 0;
        for (const auto& s : steps_) d += s->duration();
        return d;
    }
    double untilMoment() const override { return index_ < steps_.size() ? steps_[index_]->untilMoment() : 0; }

  private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
};

class Spawn : public Action {
  public:
    // done_ takes its size from parts_ after the move, so parts_ has to stay declared before it.
    explicit Spawn(std::vector<ActionPtr> parts) : parts_(std::move(parts)), done_(parts_.size(), false) {}
    void start(Node* target) override {
        Action::start(target);
        std::fill(done_.begin(), done_.end(), false);
        for (auto& p : parts_) p->start(target);
    }
    double step(double dt, const ActionRun& run) override {
        double leftover = dt;
        bool all = true;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            // A finished part is not stepped again; otherwise an instant would fire in every frame
            // until the slowest part ended.
            if (done_[i]) continue;
            double left = parts_[i]->step(dt, run);
            if (run.stopped()) return -1;
            if (left < 0) {
                all = false;
            } else {
                done_[i] = true;
                // The smallest leftover belongs to the part that finished last. Parts of 0.2 and
                // 0.5 stepped by 0.6 leave 0.4 and 0.1, so 0.1 is returned.
                leftover = std::min(leftover, left);
            }
        }
        return all ? leftover : -1;
    }
    double duration() const override {
        double d = 0;
        for (const auto& p : parts_) d = std::max(d, p->duration());
        return d;
    }
    double untilMoment() const override {
        double soonest = kForever;
        for (std::size_t i = 0; i < parts_.size(); ++i)
            if (!done_[i]) soonest = std::min(soonest, parts_[i]->untilMoment());
        // With no part still running there is nothing to wait for, so the answer is now and not
        // never.
        return soonest == kForever ? 0 : soonest;
    }

  private:
    std::vector<ActionPtr> parts_;
    std::vector<bool> done_;
};

// Runs rounds of its body until `times` rounds are done (forever when times < 0),
// handing each round's overshoot to the next, so a short body runs as many rounds
// as fit into one long frame.
class Repeat : public Action {
  public:
    Repeat(ActionPtr body, int times) : body_(std::move(body)), times_(times) {}
    void start(Node* target) override {
        Action::start(target);
        rounds_ = 0;
        body_->start(target);
    }
    // A body of 0.2 stepped by 0.5 completes two rounds, leaving 0.3 and then 0.1, and the third
    // round is left 0.1 in.
    double step(double dt, const ActionRun& run) override {
        if (times_ >= 0 && rounds_ >= times_) return dt;
        double remaining = dt;
        for (;;) {
            double left = body_->step(remaining, run);
            if (run.stopped() || left < 0) return -1;
            ++rounds_;
            if (times_ >= 0 && rounds_ >= times_) return left;
            // A round that took no time would spin for ever; let the next frame go on.
            bool tookTime = left < remaining - kEpsilon / 10;
            // Restarted before the return below, so the next frame finds the body ready for a
            // fresh round.
            body_->start(target_);
            remaining = left;
            if (!tookTime && times_ < 0) return -1;
        }
    }
    // The infinite value carries through the sums and maxima of enclosing containers, so these
    // count as endless too.
    double duration() const override { return times_ < 0 ? kForever : body_->duration() * times_; }
    double untilMoment() const override {
        return times_ >= 0 && rounds_ >= times_ ? 0 : body_->untilMoment();
    }

  private:
    ActionPtr body_;
    int times_;
    long long rounds_ = 0;
};

} // namespace

ActionPtr moveTo(double s, Vec2 to) {
    return std::make_unique<MoveBy>(s, to, true);
}
ActionPtr moveBy(double s, Vec2 by) {
    return std::make_unique<MoveBy>(s, by, false);
}
ActionPtr scaleTo(double s, float scale) {
    return std::make_unique<ScaleTo>(s, scale, scale);
}
ActionPtr scaleTo(double s, float sx, float sy) {
    return std::make_unique<ScaleTo>(s, sx, sy);
}
ActionPtr rotateTo(double s, float degrees) {
    return std::make_unique<RotateTo>(s, degrees);
}
ActionPtr rotateBy(double s, float degrees) {
    return std::make_unique<RotateBy>(s, degrees);
}
ActionPtr fadeIn(double s) {
    return std::make_unique<FadeTo>(s, 255);
}
ActionPtr fadeOut(double s) {
    return std::make_unique<FadeTo>(s, 0);
}
ActionPtr fadeTo(double s, std::uint8_t opacity) {
    return std::make_unique<FadeTo>(s, opacity);
}
ActionPtr blink(double s, int times) {
    return std::make_unique<Blink>(s, times);
}
ActionPtr delay(double s) {
    return std::make_unique<Delay>(s);
}
ActionPtr callFunc(std::function<void()> fn) {
    return std::make_unique<CallFunc>(std::move(fn));
}
ActionPtr show() {
    return std::make_unique<SetVisible>(true);
}
ActionPtr hide() {
    return std::make_unique<SetVisible>(false);
}
ActionPtr sequence(std::vector<ActionPtr> steps) {
    return std::make_unique<Sequence>(std::move(steps));
}
ActionPtr spawn(std::vector<ActionPtr> parts) {
    return std::make_unique<Spawn>(std::move(parts));
}
// Negative counts are raised to zero, because Repeat reads a negative count as endless.
ActionPtr repeat(ActionPtr action, int times) {
    return std::make_unique<Repeat>(std::move(action), std::max(0, times));
}
ActionPtr repeatForever(ActionPtr action) {
    // The total counts, not the number of steps: a sequence of show() and hide() lasts 0 and is
    // refused.
    if (!action || action->duration() <= 0)
        throw std::invalid_argument("repeatForever needs a body that takes time");
    return std::make_unique<Repeat>(std::move(action), -1);
}

} // namespace eng
