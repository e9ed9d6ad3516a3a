/*
 * Turns a touch into at most one item's call-back. One listener, registered in the constructor,
 * keeps the pressed item in selected_ from began through moved to ended or cancelled. Items can be
 * destroyed between those events, so owns() checks the pointer before it is used again.
 */
#include "engine/Menu.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MenuItem.h"

namespace eng {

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
        // The finger may slide to another item, which then takes over, or off them all, which
        // leaves selected_ null.
        if (now == selected_) return;
        if (selected_ && owns(selected_)) selected_->setPressed(false);
        selected_ = now;
        if (selected_) selected_->setPressed(true);
    };
    l.ended = [this](Vec2 p) {
        MenuItem* item = selected_;
        // Cleared before activate(), since the call-back may destroy the item.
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
    engine().input().addTouchListener(this, std::move(l));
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

// Compares addresses only, so a pointer to a destroyed item is not dereferenced.
bool Menu::owns(const MenuItem* item) const {
    for (const auto& c : children())
        if (c.get() == item) return true;
    return false;
}

} // namespace eng
