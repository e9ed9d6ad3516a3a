#include "engine/Menu.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MenuItem.h"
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
    setContentSize(Engine::get().textures().size(normal_));
    Engine::get().textures().size(pressed_);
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
    std::optional<Vec2> p = toLocal(world);
    if (!p) return false;
    Size s = contentSize();
    return p->x >= 0 && p->y >= 0 && p->x <= s.width && p->y <= s.height;
}

void MenuItem::draw(DrawList& out, const Affine& world, float opacity) const {
    const std::string& pic = picture();
    Size natural = Engine::get().textures().size(pic);
    // A pressed picture of another size is centred on the item.
    Size s = contentSize();
    Affine m = world * Affine{1, 0, 0, 1, (s.width - natural.width) / 2, (s.height - natural.height) / 2};
    drawPicture(out, pic, m, natural, color(), opacity);
}

std::unique_ptr<Menu> Menu::create() {
    return std::make_unique<Menu>();
}

Menu::Menu() {
    setAnchor({0, 0});
    TouchListener l;
    l.began = [this](Vec2 p) {
        if (!enabled_) return false;
        selected_ = itemAt(p);
        if (!selected_) return false;
        selected_->setPressed(true);
        return true;
    };
    l.moved = [this](Vec2 p) {
        MenuItem* now = itemAt(p);
        if (now == selected_) return;
        if (selected_ && owns(selected_)) selected_->setPressed(false);
        selected_ = now;
        if (selected_) selected_->setPressed(true);
    };
    l.ended = [this](Vec2 p) {
        MenuItem* item = selected_;
        selected_ = nullptr;
        if (!item || !owns(item)) return;
        item->setPressed(false);
        // A button hidden while the finger was on it (its popup closed) does nothing.
        if (item == itemAt(p) && item->shown()) item->activate();
    };
    l.cancelled = [this](Vec2) {
        if (selected_ && owns(selected_)) selected_->setPressed(false);
        selected_ = nullptr;
    };
    Engine::get().input().addTouchListener(this, std::move(l));
}

MenuItem* Menu::addItem(std::unique_ptr<MenuItem> item, int z) {
    return addChild(std::move(item), z);
}

MenuItem* Menu::itemAt(Vec2 point) const {
    // Front-most item first.
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->visible() && item->enabled() && item->hit(point)) return item;
    }
    return nullptr;
}

} // namespace eng

namespace eng {

bool Menu::owns(const MenuItem* item) const {
    for (const auto& c : children())
        if (c.get() == item) return true;
    return false;
}

} // namespace eng
