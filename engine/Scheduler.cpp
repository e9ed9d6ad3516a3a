/*
 * Runs a frame as a series of stretches, each ending no later than the next moment something is
 * due. update() starts new actions, asks the live entries how long until their moment, lets
 * advance() move them by the shortest wait, and repeats until the frame's time is used up and
 * nothing more is due. Stopping or removing marks entries dead; sweep() erases them at once
 * outside update(), or at its end.
 */
#include "engine/Scheduler.h"

#include "engine/Node.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() = default;

double Scheduler::Entry::untilMoment() const {
    if (action) return action->untilMoment();
    if (followsClock()) return Action::kForever;
    return std::max(0.0, interval - elapsed);
}

void Scheduler::addAction(Node* target, ActionPtr action) {
    if (!target || !action) return;
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->action = std::move(action);
    entries_.push_back(std::move(e));
}

void Scheduler::stopActions(Node* target) {
    for (auto& e : entries_)
        if (e->target == target && !e->isTimer()) e->dead = true;
    // Erasing during update() would shift the indexes it walks and could destroy the entry whose
    // call-back is running.
    if (!updating_) sweep();
}

std::size_t Scheduler::actionCount(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->target == target && !e->isTimer() && !e->dead;
    }));
}

void Scheduler::addTimer(Node* target, const std::string& key, double interval,
                         std::function<void(double)> fn) {
    if (!target || !fn) return;
    // A timer with the same key is replaced, and the new one goes to the end of the order.
    removeTimer(target, key);
    auto t = std::make_unique<Entry>();
    t->target = target;
    t->key = key;
    t->interval = std::max(0.0, interval);
    t->fn = std::move(fn);
    entries_.push_back(std::move(t));
}

void Scheduler::removeTimer(Node* target, const std::string& key) {
    for (auto& e : entries_)
        if (e->target == target && e->isTimer() && e->key == key) e->dead = true;
    if (!updating_) sweep();
}

void Scheduler::removeTimers(Node* target) {
    for (auto& e : entries_)
        if (e->target == target && e->isTimer()) e->dead = true;
    if (!updating_) sweep();
}

void Scheduler::update(double dt) {
    updating_ = true;
    double rest = dt > 0 ? dt : 0;
    // A chain of call-backs that takes no time at all is cut off rather than spinning.
    constexpr int kMostIdleStretches = 10000;
    int idle = 0;
    for (;;) {
        // Entries added by what ran at the last moment join from that moment on.
        std::size_t count = entries_.size();
        double soonest = Action::kForever;
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];
            // The dead mark is tested first, because the node of a stopped entry may already be
            // destroyed.
            if (e.dead || !e.target->isRunning()) continue;
            if (e.action && !e.started) {
                e.started = true;
                e.action->start(e.target);
            }
            soonest = std::min(soonest, e.untilMoment());
        }
        // With no time left the loop still goes on while something is due at 0, so what falls on
        // the frame's end runs in this frame.
        if (rest <= 0 && soonest > 0) break;
        double stretch = std::clamp(soonest, 0.0, rest);
        if (stretch <= 0 && ++idle > kMostIdleStretches) stretch = rest;
        advance(count, stretch);
        // A frame of 0.1 with a timer due after 0.04 runs a stretch of 0.04, then has 0.06 left.
        rest = stretch >= rest ? 0 : rest - stretch;
        if (idle > kMostIdleStretches) break;
    }
    updating_ = false;
    sweep();
}

void Scheduler::advance(std::size_t count, double dt) {
    // What follows the clock goes first, so a burst started at the end of this stretch
    // starts there rather than at its beginning.
    for (std::size_t i = 0; i < count && dt > 0; ++i) {
        Entry& e = *entries_[i];
        if (!e.dead && e.followsClock() && e.target->isRunning()) e.fn(dt);
    }
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.followsClock() || !e.target->isRunning()) continue;
        if (e.action) {
            if (e.action->step(dt, e) >= 0) e.dead = true;
            continue;
        }
        e.elapsed += dt;
        // The tolerance lets a timer fire when rounding leaves it just short; the small negative
        // remainder carries over, so firings do not drift. The dead test ends the loop when fn
        // removes its own timer.
        while (!e.dead && e.elapsed >= e.interval - Action::kEpsilon) {
            e.elapsed -= e.interval;
            e.fn(e.interval);
        }
    }
}

void Scheduler::sweep() {
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

} // namespace eng
