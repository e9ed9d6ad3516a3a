#pragma once

#include "engine/Geometry.h"

#include <string>

namespace eng {
class Node;
class Sprite;
} // namespace eng

// Ready-made actions on a node, picture swaps and hit boxes. No state.
class Animations {
  public:
    // Shows the whole named picture at its natural size; nothing else of the sprite changes.
    static void changetexture(eng::Sprite* sprite, const std::string& picture);
    // Forever: scale to 0.9 in 1 s, then to 1.1 in 1 s.
    static void scaleUpDown2(eng::Node* node);
    // The box of a centred, unscaled sprite in its parent's space, moved by (dx, dy)
    // and grown by (dw, dh).
    static eng::Rect rectSize(eng::Sprite* sprite, int dx, int dy, int dw, int dh);
};
