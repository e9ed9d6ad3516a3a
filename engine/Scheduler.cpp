#include "engine/Scheduler.h"

#include "engine/Node.h"

#include <algorithm>

namespace eng {
namespace {
// The rest of the frame at the moment the running call-back was called; 0 outside one.
double frameRest = 0;
} // namespace

Scheduler::FrameRest::FrameRest(double rest) : saved_(frameRest) {
    frameRest = rest;
}
Scheduler::FrameRest::~FrameRest() {
    frameRest = saved_;
}

Scheduler::~Scheduler() = default;

void Scheduler::addAction(Node* target, ActionPtr action) {
    if (!target || !action) return;
    auto e = std::make_unique<ActionEntry>();
    e->target = target;
    e->action = std::move(action);
    if (updating_) e->carry = frameRest;
    actions_.push_back(std::move(e));
}

void Scheduler::stopActions(Node* target) {
    for (auto& e : actions_)
        if (e->target == target) e->dead = true;
    if (!updating_) sweep();
}

std::size_t Scheduler::actionCount(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(
        actions_.begin(), actions_.end(), [&](const auto& e) { return e->target == target && !e->dead; }));
}

void Scheduler::addTimer(Node* target, const std::string& key, double interval,
                         std::function<void(double)> fn) {
    if (!target || !fn) return;
    removeTimer(target, key);
    auto t = std::make_unique<TimerEntry>();
    t->target = target;
    t->key = key;
    t->interval = std::max(0.0, interval);
    t->fn = std::move(fn);
    timers_.push_back(std::move(t));
}

void Scheduler::removeTimer(Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->dead = true;
    if (!updating_) sweep();
}

void Scheduler::removeTimers(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->dead = true;
    if (!updating_) sweep();
}

std::size_t Scheduler::timerCount(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(), [&](const auto& t) { return t->target == target && !t->dead; }));
}

void Scheduler::update(double dt) {
    updating_ = true;
    // Timers added during this frame start with the next one; actions added during it
    // by a call-back start at once with the rest of the frame (below).
    std::size_t actionCount = actions_.size();
    std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        TimerEntry& t = *timers_[i];
        if (t.dead || !t.target->isRunning()) continue;
        if (t.interval <= 0) {
            t.fn(dt);
            continue;
        }
        t.elapsed += dt;
        while (!t.dead && t.elapsed >= t.interval - Action::kEpsilon) {
            t.elapsed -= t.interval;
            FrameRest rest(std::max(0.0, t.elapsed));
            t.fn(t.interval);
        }
    }
    for (std::size_t i = 0; i < actionCount; ++i) {
        ActionEntry& e = *actions_[i];
        if (!e.dead && e.target->isRunning()) step(e, dt);
    }
    // Actions started by this frame's call-backs run the part of the frame after
    // their start; what those start in turn follows. A chain of call-backs that takes
    // no time at all is cut off rather than spinning.
    constexpr std::size_t kMostLateStarts = 10000;
    for (std::size_t i = actionCount; i < actions_.size() && i < actionCount + kMostLateStarts; ++i) {
        ActionEntry& e = *actions_[i];
        if (!e.dead && e.carry > 0 && e.target->isRunning()) step(e, e.carry);
    }
    updating_ = false;
    sweep();
}

void Scheduler::step(ActionEntry& e, double dt) {
    if (!e.started) {
        e.started = true;
        e.action->start(e.target);
    }
    double left = e.action->step(dt, e);
    if (left >= 0) e.dead = true;
}

void Scheduler::sweep() {
    std::erase_if(actions_, [](const auto& e) { return e->dead; });
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

} // namespace eng
