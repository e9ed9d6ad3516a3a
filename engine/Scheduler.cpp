#include "engine/Scheduler.h"

#include "engine/Node.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() = default;

void Scheduler::addAction(Node* target, ActionPtr action) {
    if (!target || !action) return;
    auto e = std::make_unique<ActionEntry>();
    e->target = target;
    e->action = std::move(action);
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
    // Entries added during this frame start with the next one.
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
            t.fn(t.interval);
        }
    }
    std::size_t actionCount = actions_.size();
    for (std::size_t i = 0; i < actionCount; ++i) {
        ActionEntry& e = *actions_[i];
        if (e.dead || !e.target->isRunning()) continue;
        if (!e.started) {
            e.started = true;
            e.action->start(e.target);
        }
        double left = e.action->step(dt, e);
        if (left >= 0) e.dead = true;
    }
    updating_ = false;
    sweep();
}

void Scheduler::sweep() {
    std::erase_if(actions_, [](const auto& e) { return e->dead; });
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

} // namespace eng
