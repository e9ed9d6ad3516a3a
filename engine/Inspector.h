#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

class FontCache;
class Input;
class Node;
class Scene;

// The caption overlay grown into a tool for engineers placing art (F2 in the window):
// every shown node's box outlined, the boxes that take touches filled (the enabled
// buttons, and the boxes a layer's own touch code tests, as its scene notes them with
// Input::noteTouchArea; a layer that listens for touches framed), and under the pointer the front-most node
// highlighted with its picture, position (in its parent's points), z and scale. It only adds quads to a frame
// built for the screen: the game never sees it.
class Inspector {
  public:
    // design: the game's design area, which the lines are kept inside.
    Inspector(FontCache& fonts, Input& input, Size design);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // Appends the overlay for `scene` (as drawn in `list`) to the end of `list`.
    void annotate(DrawList& list, const Scene& scene, std::optional<Vec2> pointer);
    // What the last frame said of the node under the pointer, one line each (for tests).
    const std::vector<std::string>& description() const { return lines_; }

    // The node under `point`: the front-most shown node with a box containing it.
    static const Node* nodeAt(const Scene& scene, Vec2 point);
    // Its lines: what it shows, then where it is.
    static std::vector<std::string> describe(const Node& node, Input& input);

  private:
    void box(DrawList& list, const Rect& r, Color4 colour, float width);
    void fill(DrawList& list, const Rect& r, Color4 colour);

    FontCache& fonts_;
    Input& input_;
    Size design_;
    Bitmap white_; // one opaque pixel, tinted for lines and fills
    std::vector<std::string> lines_;
    std::vector<Bitmap> labels_; // kept until the next frame is built
};

} // namespace eng
