/*
 * Text is measured as soon as it is set, so layout has a size at once, but rendered only at the
 * first draw after a change. Later draws reuse the cached bitmap, which the quad points at.
 */
#include "engine/Label.h"

#include "engine/Engine.h"
#include "engine/FontCache.h"

namespace eng {

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& font, float size) {
    return std::make_unique<Label>(text, font, size);
}

Label::Label(const std::string& text, const std::string& font, float size) : font_(font), size_(size) {
    setText(text);
}

void Label::setText(const std::string& text) {
    text_ = text;
    dirty_ = true;
    setContentSize(engine().fonts().measure(font_, size_, text_));
}

void Label::draw(DrawList& out, const Affine& world, float opacity) const {
    if (dirty_) {
        // Shared by all labels, so no two renderings carry the same number, even when a label
        // reuses its bitmap.
        static std::uint64_t generations = 0;
        bitmap_ = engine().fonts().render(font_, size_, text_);
        bitmap_.generation = ++generations;
        dirty_ = false;
    }
    // The bitmap is refreshed before this test, so a fully transparent label still renders its new
    // text once.
    if (bitmap_.width <= 0 || opacity <= 0) return;
    DrawQuad q;
    q.bitmap = &bitmap_;
    q.transform = world;
    q.size = contentSize();
    Color3 c = color();
    q.color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity};
    out.quads.push_back(std::move(q));
}

} // namespace eng
