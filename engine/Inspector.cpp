/*
 * Draws a debugging overlay by appending quads to a finished drawing list. annotate() flattens the
 * scene into its shown nodes, back to front, marks each box by how the node takes touches, then
 * finds the node under the pointer and writes its description beside it. Picking walks the same
 * flattened order backwards, so it agrees with what is drawn in front. The quads point at bitmaps
 * the inspector owns, so it must outlive the use of the list.
 */
#include "engine/Inspector.h"

#include "engine/Captions.h"
#include "engine/Director.h"
#include "engine/FontCache.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace eng {
namespace {

constexpr float kTextPoints = 15;
const Color4 kBoxColour{0.3f, 0.9f, 1.0f, 0.7f};
const Color4 kHitFill{0.2f, 1.0f, 0.35f, 0.22f};
const Color4 kHitColour{0.2f, 1.0f, 0.35f, 0.9f};
const Color4 kListenerColour{1.0f, 0.6f, 0.1f, 0.9f};
const Color4 kPointedColour{1.0f, 0.95f, 0.2f, 1.0f};

// A button takes touches when it, its menu and every ancestor are shown and enabled.
bool takesTouches(const Node& node) {
    const auto* item = dynamic_cast<const MenuItem*>(&node);
    if (!item || !item->enabled() || !item->shown()) return false;
    const auto* menu = dynamic_cast<const Menu*>(item->parent());
    // A button whose parent is not a menu is judged by its own state alone.
    return !menu || menu->enabled();
}

std::string number(float v) {
    std::ostringstream s;
    // Values within 0.005 of a whole number lose their decimals: 12.004 prints as 12, 12.25 as
    // 12.25.
    s.precision(std::fabs(v - std::round(v)) < 0.005f ? 0 : 2);
    s << std::fixed << v;
    return s.str();
}

// Every shown node, back to front: children below zero, the node, the other children.
void shownNodes(const Node& node, std::vector<const Node*>& out) {
    // A hidden node takes its whole subtree out, so its children are never reached.
    if (!node.visible()) return;
    const auto& children = node.children();
    auto it = children.begin();
    // One pass splits the children around the node, which relies on them being sorted by z order.
    for (; it != children.end() && (*it)->zOrder() < 0; ++it) shownNodes(**it, out);
    out.push_back(&node);
    for (; it != children.end(); ++it) shownNodes(**it, out);
}

} // namespace

Inspector::Inspector(FontCache& fonts, Input& input, Size design)
    : fonts_(fonts), input_(input), design_(design) {
    white_.width = white_.height = 1;
    white_.rgba = {255, 255, 255, 255};
    white_.generation = 1;
}

Inspector::~Inspector() = default;

void Inspector::fill(DrawList& list, const Rect& r, Color4 colour) {
    if (!(r.width > 0 && r.height > 0)) return;
    DrawQuad q;
    q.bitmap = &white_;
    // The one-pixel bitmap is stretched to the box by the quad's size; the transform only moves it
    // to the corner.
    q.transform = Affine{1, 0, 0, 1, r.x, r.y};
    q.size = {r.width, r.height};
    q.color = colour;
    list.quads.push_back(std::move(q));
}

// Four strips laid inside the rectangle, so the frame never grows past a box larger than its
// lines: at y 10, height 40 and width 2, the top strip starts at y 48.
void Inspector::box(DrawList& list, const Rect& r, Color4 colour, float width) {
    if (!(r.width > 0 && r.height > 0)) return;
    fill(list, {r.x, r.y, r.width, width}, colour);
    fill(list, {r.x, r.y + r.height - width, r.width, width}, colour);
    fill(list, {r.x, r.y, width, r.height}, colour);
    fill(list, {r.x + r.width - width, r.y, width, r.height}, colour);
}

const Node* Inspector::nodeAt(const Scene& scene, Vec2 point) {
    std::vector<const Node*> nodes;
    shownNodes(scene, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const Node* n = *it;
        if (n == &scene || dynamic_cast<const Layer*>(n)) continue; // they span the screen
        if (n->worldBoundingBox().contains(point)) return n;
    }
    return nullptr;
}

std::vector<std::string> Inspector::describe(const Node& node, Input& input) {
    std::string what;
    if (const auto* s = dynamic_cast<const Sprite*>(&node))
        what = s->picture();
    else if (const auto* m = dynamic_cast<const MenuItem*>(&node))
        what = m->picture() + (m->pressedPicture() != m->normalPicture() && !m->pressed()
                                   ? " (pressed: " + m->pressedPicture() + ")"
                                   : "");
    else if (const auto* b = dynamic_cast<const ProgressBar*>(&node))
        what = b->picture();
    else if (const auto* l = dynamic_cast<const Label*>(&node))
        what =
            "\"" + l->text() + "\" in " + (l->font().empty() ? std::string("the default font") : l->font());
    else if (const auto* p = dynamic_cast<const ParticleSystem*>(&node))
        what = p->file();
    // A node of none of the types above has no picture text, so its line starts with the type
    // name.
    what += std::string(what.empty() ? "" : "  ") + node.typeName();
    if (takesTouches(node) || input.listenerCount(&node) > 0 || input.touchArea(node))
        what += ", takes touches";
    const Vec2 at = node.position();
    std::string where = "pos (" + number(at.x) + ", " + number(at.y) + ")  z " +
                        std::to_string(node.zOrder()) + "  scale " + number(node.scaleX());
    if (node.scaleY() != node.scaleX()) where += " x " + number(node.scaleY());
    if (node.rotation() != 0) where += "  rotation " + number(node.rotation());
    const Rect r = node.worldBoundingBox();
    where += "  box " + number(r.x) + " " + number(r.y) + " " + number(r.width) + " " + number(r.height);
    return {what, where};
}

void Inspector::annotate(DrawList& list, const Scene& scene, std::optional<Vec2> pointer) {
    // Quads of the previous frame point into labels_, so that frame's list must not be used after
    // this.
    labels_.clear();
    lines_.clear();
    std::vector<const Node*> nodes;
    shownNodes(scene, nodes);
    for (const Node* n : nodes) {
        if (n == &scene) continue;
        const Rect r = n->worldBoundingBox();
        // The first match decides the marking: a live button, then an area noted by its layer,
        // then a bare listener. Menus are left out of the last, as their buttons are marked one by
        // one.
        if (takesTouches(*n)) {
            fill(list, r, kHitFill);
            box(list, r, kHitColour, 2);
        } else if (std::optional<Rect> area = input_.touchArea(*n)) {
            // The noted area can differ from the node's own box, so both are outlined.
            box(list, r, kBoxColour, 1);
            fill(list, *area, kHitFill);
            box(list, *area, kHitColour, 2);
        } else if (input_.listenerCount(n) > 0 && !dynamic_cast<const Menu*>(n)) {
            box(list, r, kListenerColour, 4);
        } else {
            box(list, r, kBoxColour, 1);
        }
    }
    const Node* pointed = pointer ? nodeAt(scene, *pointer) : nullptr;
    if (!pointed) return;
    box(list, pointed->worldBoundingBox(), kPointedColour, 3);
    lines_ = describe(*pointed, input_);
    // The lines below and right of the pointer, kept whole on the screen.
    const Size screen = design_;
    float y = pointer->y - 24;
    // All plates are made before a quad takes the address of one; growing the vector later would
    // move them and leave the quads dangling.
    for (const std::string& line : lines_)
        labels_.push_back(captionPlate(fonts_.render("", kTextPoints, line)));
    for (const Bitmap& label : labels_) {
        const float w = static_cast<float>(label.width), h = static_cast<float>(label.height);
        // The inner max keeps the upper bound from falling below 0, so a line wider than the
        // screen starts at the left edge. On a 480 wide screen, a 200 wide plate with the pointer
        // at x 400 moves from 416 to 280.
        const float x = std::round(std::clamp(pointer->x + 16, 0.f, std::max(0.f, screen.width - w)));
        const float top = std::round(std::clamp(y, h, screen.height));
        DrawQuad q;
        q.bitmap = &label;
        // The quad is placed by its lower corner: with the pointer at y 300 and a plate 20 high,
        // top is 276, the corner 256, and the next line's top 255.
        q.transform = Affine{1, 0, 0, 1, x, top - h};
        q.size = {w, h};
        list.quads.push_back(std::move(q));
        y = top - h - 1;
    }
}

} // namespace eng
