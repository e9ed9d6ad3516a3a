/*
 * Draws the part of a picture that the percentage uncovers, as one quad whose size, offset and
 * texture range shrink together, so the picture is cropped rather than squeezed.
 */
#include "engine/ProgressBar.h"

#include "engine/Engine.h"
#include "engine/TextureCache.h"

#include <algorithm>

namespace eng {

std::unique_ptr<ProgressBar> ProgressBar::create(const std::string& picture) {
    return std::make_unique<ProgressBar>(picture);
}

ProgressBar::ProgressBar(const std::string& picture) : picture_(picture) {
    setContentSize(engine().textures().size(picture));
}

void ProgressBar::setPercentage(float p) {
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

void ProgressBar::draw(DrawList& out, const Affine& world, float opacity) const {
    Size size = contentSize();
    if (size.width <= 0 || size.height <= 0 || percentage_ <= 0 || opacity <= 0) return;
    float alpha = percentage_ / 100.0f;
    // Fraction of each axis shown, and where the shown part starts.
    float sx = (1 - rate_.x) + rate_.x * alpha;
    float sy = (1 - rate_.y) + rate_.y * alpha;
    // With midpoint 0.5, rate 1 and 50 percent, sx is 0.5 and x0 is 0.25, so the middle half
    // shows; with midpoint 0 the bar grows from the left edge.
    float x0 = midpoint_.x * (1 - sx);
    float y0 = midpoint_.y * (1 - sy);
    DrawQuad q;
    q.picture = picture_;
    q.transform = world * Affine{1, 0, 0, 1, x0 * size.width, y0 * size.height};
    q.size = {sx * size.width, sy * size.height};
    q.u0 = x0;
    q.u1 = x0 + sx;
    // v runs down the picture, y runs up.
    q.v0 = 1 - (y0 + sy);
    // With y0 at 0 and sy at 0.5 the lower half shows, v from 0.5 to 1.
    q.v1 = 1 - y0;
    Color3 c = color();
    q.color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity};
    q.caption = true;
    out.quads.push_back(std::move(q));
}

} // namespace eng
