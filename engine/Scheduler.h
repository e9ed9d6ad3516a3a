#pragma once

#include "engine/Action.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

// Runs every action and timer of the process in the order they were added. Each
// frame: timers, then actions. Entries of nodes that are not running (not yet in a
// scene, in a paused or leaving scene, in the background) wait. Stopping only marks
// an entry; it is freed after the frame, so an action whose call-back stopped or
// destroyed its own node is never touched again.
class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // The action starts on the first frame its target is running.
    void addAction(Node* target, ActionPtr action);
    void stopActions(Node* target);
    std::size_t actionCount(const Node* target) const;

    void addTimer(Node* target, const std::string& key, double interval, std::function<void(double)> fn);
    void removeTimer(Node* target, const std::string& key);
    void removeTimers(Node* target);
    std::size_t timerCount(const Node* target) const;

    void update(double dt);

  private:
    struct ActionEntry : ActionRun {
        Node* target = nullptr;
        ActionPtr action;
        bool started = false;
        bool dead = false;
        bool stopped() const override { return dead; }
    };
    struct TimerEntry {
        Node* target = nullptr;
        std::string key;
        double interval = 0;
        double elapsed = 0;
        std::function<void(double)> fn;
        bool dead = false;
    };
    void sweep();

    std::vector<std::unique_ptr<ActionEntry>> actions_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    bool updating_ = false;
};

} // namespace eng
