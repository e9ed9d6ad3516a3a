/*
 * Turns a drawing list into batches of textured quads and keeps the textures they need. render()
 * walks the list in order and finds a quad's texture through label(), drawPicture() or white();
 * add() then maps the quad to target pixels and gathers it, flushing to the driver when the
 * texture or blend changes. Loads go through picture(), both for the frame being drawn and for
 * names queued by prepare(). Labels that left the frame and pictures over the budget are freed
 * only once the frame has ended and its batches are drawn.
 */
#include "engine/RenderFront.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Also maps NaN to 0.
float unit(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

bool finite(const DrawQuad& q) {
    for (float v : {q.transform.a, q.transform.b, q.transform.c, q.transform.d, q.transform.tx,
                    q.transform.ty, q.size.width, q.size.height, q.u0, q.u1, q.v0, q.v1})
        if (!std::isfinite(v)) return false;
    return q.size.width > 0 && q.size.height > 0;
}

} // namespace

RenderFront::RenderFront(RenderDriver& driver, PictureSource& pictures, Size design, std::size_t budgetBytes)
    : driver_(driver), pictures_(pictures), design_(design), budget_(budgetBytes) {}

// Textures go back through the driver and unfinished loads through the picture source, so both
// must outlive this object.
RenderFront::~RenderFront() {
    releasePictures();
    for (auto& [b, l] : labels_)
        if (l.texture) driver_.freeTexture(l.texture);
    if (white_) driver_.freeTexture(white_);
}

// Leaves the budget's own record alone: forget() clears that itself, and render() passes names the
// budget has just handed out.
void RenderFront::release(const std::string& name) {
    auto it = loaded_.find(name);
    if (it == loaded_.end()) return;
    if (it->second.texture) driver_.freeTexture(it->second.texture);
    if (!it->second.done) pictures_.cancel(name);
    loaded_.erase(it);
}

void RenderFront::releasePictures() {
    for (auto& [name, p] : loaded_) {
        if (p.texture) driver_.freeTexture(p.texture);
        if (!p.done) pictures_.cancel(name);
        budget_.release(name);
    }
    loaded_.clear();
    preparing_.clear();
}

// Textures made under the other setting no longer fit, so all pictures go, and with them the queue
// of names still being prepared.
void RenderFront::setTrimming(bool on) {
    if (on == trimming_) return;
    trimming_ = on;
    releasePictures();
}

std::size_t RenderFront::textureBytes() const {
    std::size_t n = budget_.bytes();
    for (const auto& [b, l] : labels_) n += l.bytes;
    return n;
}

bool RenderFront::ready(const std::string& name) const {
    auto it = loaded_.find(name);
    return it != loaded_.end() && it->second.done;
}

// A failed load also counts as done, with texture 0, so it is not tried again until the entry is
// released. While the source answers Waiting the entry stays open, and a later call asks again.
RenderFront::Picture& RenderFront::picture(const std::string& name, bool& waiting, bool now) {
    auto [it, fresh] = loaded_.try_emplace(name);
    Picture& p = it->second;
    if (fresh) budget_.hold(name, 0);
    if (p.done) return p;
    PictureSource::Load load = pictures_.load(name, driver_, trimming_, now);
    if (load.state == PictureSource::State::Waiting) {
        waiting = true;
        return p;
    }
    p.done = true;
    if (load.state == PictureSource::State::Ready) {
        p.texture = load.texture;
        p.trim = load.trim;
    }
    // A box of 100 by 50 pixels counts as 20,000 bytes; a failed load counts as 0.
    budget_.hold(name, p.texture ? static_cast<std::size_t>(p.trim.boxWidth) * p.trim.boxHeight * 4 : 0);
    return p;
}

void RenderFront::forget(const std::string& name) {
    release(name);
    budget_.release(name);
    std::erase(preparing_, name);
}

void RenderFront::prepare(const std::string& name) {
    if (std::find(preparing_.begin(), preparing_.end(), name) == preparing_.end()) preparing_.push_back(name);
    advancePreparing();
}

// Finished names leave the queue without counting, so the pass goes on until four loads are
// waiting or the queue ends. It keeps its own waiting flag, which leaves the result of render()
// untouched.
void RenderFront::advancePreparing() {
    std::size_t underWay = 0;
    for (auto it = preparing_.begin(); it != preparing_.end() && underWay < kPreparingAtOnce;) {
        bool waiting = false;
        picture(*it, waiting, false);
        budget_.prepared(*it); // kept, on its way or done, until the scene it is for has gone
        if (waiting) {
            ++underWay;
            ++it;
        } else {
            it = preparing_.erase(it);
        }
    }
}

// Labels are keyed by the bitmap's address, so it takes the generation to tell that the pixels
// changed and the texture must be made anew.
TextureId RenderFront::label(const Bitmap& b) {
    Label& l = labels_[&b];
    l.used = true;
    if (l.texture && l.generation == b.generation) return l.texture;
    if (l.texture) driver_.freeTexture(l.texture);
    // The reset drops the freed id, so a failure below leaves no stale texture behind. It also
    // clears the used mark, which is why that is set again.
    l = Label{};
    l.used = true;
    if (b.width <= 0 || b.height <= 0 ||
        b.rgba.size() < static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4)
        return 0;
    l.texture = driver_.makeTexture(b.rgba.data(), b.width, b.height);
    l.generation = b.generation;
    l.bytes = l.texture ? static_cast<std::size_t>(b.width) * b.height * 4 : 0;
    return l.texture;
}

TextureId RenderFront::white() {
    if (!white_) {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        white_ = driver_.makeTexture(pixel, 1, 1);
    }
    return white_;
}

void RenderFront::flush() {
    if (batch_.empty()) return;
    // The driver gets a pointer into batch_, which is emptied right after and refilled, so it must
    // finish with the quads within this call.
    driver_.draw({batchTexture_, batchBlend_, batch_.data(), batch_.size()});
    quads_ += batch_.size();
    ++batches_;
    batch_.clear();
}

void RenderFront::add(TextureId texture, Blend blend, const DrawQuad& shape, const Color4& color) {
    if (!texture || !finite(shape)) return;
    const Color4 tint{unit(color.r), unit(color.g), unit(color.b), unit(color.a)};
    if (tint.a <= 0) return;
    // Only neighbouring quads are joined and none are reordered, so later ones still land on top.
    if (texture != batchTexture_ || blend != batchBlend_) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    const Affine& m = shape.transform;
    const float w = shape.size.width, h = shape.size.height;
    // Design y runs up, the target's down; local y = 0 is the bottom of the picture (v1).
    auto corner = [&](float lx, float ly, float u, float v) {
        const Vec2 p = m.apply({lx, ly});
        // For a design 100 high on a target 200 high, scaleY_ is 2: y 100 lands at 0, the top, and
        // y 0 at 200.
        return QuadCorner{p.x * scaleX_, height_ - p.y * scaleY_, u, v};
    };
    TexturedQuad q;
    q.corners[0] = corner(0, h, shape.u0, shape.v0);
    q.corners[1] = corner(w, h, shape.u1, shape.v0);
    q.corners[2] = corner(w, 0, shape.u1, shape.v1);
    q.corners[3] = corner(0, 0, shape.u0, shape.v1);
    for (const QuadCorner& c : q.corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
    q.tint = tint;
    batch_.push_back(q);
}

void RenderFront::drawPicture(const DrawQuad& q, bool& waiting) {
    Picture& p = picture(q.picture, waiting, true);
    // Noted even while the picture is still loading and nothing can be drawn for it.
    budget_.drawn(q.picture);
    if (!p.texture) return;
    const Blend blend = q.additive                              ? Blend::Add
                        : p.trim.opaque && unit(q.color.a) >= 1 ? Blend::Opaque
                                                                : Blend::Over;
    if (p.trim.whole()) {
        add(p.texture, blend, q, q.color);
        return;
    }
    // Only the box is in the texture: the part of the quad where it lies.
    DrawQuad cut;
    if (p.trim.cut(q, cut)) add(p.texture, blend, cut, q.color);
}

bool RenderFront::render(const DrawList& list) {
    const Size target = driver_.beginFrame();
    scaleX_ = target.width / design_.width;
    scaleY_ = target.height / design_.height;
    height_ = target.height;
    quads_ = batches_ = 0;
    budget_.beginFrame(list.scene, list.covered);
    for (auto& [b, l] : labels_) l.used = false;
    bool waiting = false;
    for (const DrawQuad& q : list.quads) {
        // Written as a negation so that a NaN size is skipped too, before a picture is loaded for
        // it.
        if (!(q.size.width > 0 && q.size.height > 0)) continue;
        if (q.bitmap) {
            add(label(*q.bitmap), q.additive ? Blend::Add : Blend::Over, q, q.color);
        } else if (!q.picture.empty()) {
            drawPicture(q, waiting);
        } else {
            add(white(), q.additive ? Blend::Add : Blend::Over, q, q.color);
        }
    }
    if (list.fadeBlack > 0) {
        DrawQuad fade;
        fade.size = design_;
        add(white(), Blend::Over, fade, {0, 0, 0, list.fadeBlack});
    }
    flush();
    batchTexture_ = 0;
    lastQuads_ = quads_;
    lastBatches_ = batches_;
    driver_.endFrame();
    // Labels gone from the frame free their textures (their bitmaps may be gone too).
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (!it->second.used) {
            if (it->second.texture) driver_.freeTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
    advancePreparing();
    // Comes after advancePreparing(), so the names it has just marked as prepared are known to the
    // budget before it picks what to let go.
    for (const std::string& name : budget_.overflow()) release(name);
    return !waiting;
}

} // namespace eng
