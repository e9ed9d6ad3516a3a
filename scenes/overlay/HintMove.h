#pragma once

#include "engine/Geometry.h"

#include <optional>

// The next move of an activity, as its hint shows it: the hand points at `from` (a
// tool, a category, an item or a button), then, where there is a `to`, travels there
// and back. It points at a button from beside it, never over it; a tool to drag it
// touches, as a finger takes it, and takes it to the middle of where it works (the
// face a tool is rubbed over). `step` names the move: a new one starts the wait.
struct HintMove {
    eng::Rect from;
    std::optional<eng::Rect> to;
    bool drag = false; // from the middle of `from` into the middle of `to`, not beside them
    int step = 0;
    // Buttons in a row are pointed at from above, those in a column from the side.
    bool fromAbove = false;
    bool toAbove = false;
};
