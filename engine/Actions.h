#pragma once

#include "engine/Action.h"
#include "engine/Geometry.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// The ready-made actions. Each returns a fresh action to hand to Node::runAction or
// to a container.

ActionPtr moveTo(double seconds, Vec2 to);
ActionPtr moveBy(double seconds, Vec2 by);
ActionPtr scaleTo(double seconds, float scale);
ActionPtr scaleTo(double seconds, float sx, float sy);
// Turns the short way round to the target angle (degrees, clockwise).
ActionPtr rotateTo(double seconds, float degrees);
ActionPtr rotateBy(double seconds, float degrees);
ActionPtr fadeIn(double seconds);
ActionPtr fadeOut(double seconds);
ActionPtr fadeTo(double seconds, std::uint8_t opacity);
// Toggles visibility `times` times over the duration, then restores it.
ActionPtr blink(double seconds, int times);
ActionPtr delay(double seconds);
// Instant actions: run exactly once, at their time.
ActionPtr callFunc(std::function<void()> fn);
ActionPtr show();
ActionPtr hide();

ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> together);
ActionPtr repeat(ActionPtr action, int times);
// A round must take time: a zero-duration body is rejected (std::invalid_argument).
ActionPtr repeatForever(ActionPtr action);

template <class... A> ActionPtr sequence(A&&... steps) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(steps)), ...);
    return sequence(std::move(v));
}
template <class... A> ActionPtr spawn(A&&... together) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(together)), ...);
    return spawn(std::move(v));
}

} // namespace eng
