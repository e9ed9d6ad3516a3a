#include "engine/MenuItem.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace eng {

std::unique_ptr<MenuItem> MenuItem::create(const std::string& normal, const std::string& pressed,
                                           Callback callback) {
    return std::make_unique<MenuItem>(normal, pressed, std::move(callback));
}

MenuItem::MenuItem(const std::string& normal, const std::string& pressed, Callback callback)
    : callback_(std::move(callback)) {
    setPictures(normal, pressed);
}

void MenuItem::setPictures(const std::string& normal, const std::string& pressed) {
    normal_ = normal;
    pressed_ = pressed.empty() ? normal : pressed;
    setContentSize(engine().textures().size(normal_));
    engine().textures().size(pressed_);
}

void MenuItem::activate() {
    if (callback_) {
        // The call-back may replace the item's own pictures or call-back; keep it alive.
        Callback cb = callback_;
        cb(this);
    }
}

bool MenuItem::hit(Vec2 world) const {
    // A flat item (a popup at scale 0) covers no point at all.
    // An item without its picture keeps the point it stands on, as it always has.
    return Input::insideBox(*this, world, Input::EmptyBox::CoversItsEdges);
}

void MenuItem::draw(DrawList& out, const Affine& world, float opacity) const {
    const std::string& pic = picture();
    Size natural = engine().textures().size(pic);
    // A pressed picture of another size is centred on the item.
    Size s = contentSize();
    Affine m = world * Affine{1, 0, 0, 1, (s.width - natural.width) / 2, (s.height - natural.height) / 2};
    drawPicture(out, pic, m, natural, color(), opacity);
}

} // namespace eng
