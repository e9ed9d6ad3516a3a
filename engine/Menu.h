#pragma once

#include "engine/Node.h"

#include <memory>

namespace eng {

class MenuItem;

// Holds menu items. It claims a touch only when it begins on one of its shown,
// enabled items; the item shows its pressed picture while the finger is on it, and
// its call-back runs when the touch ends on it.
class Menu : public Node {
  public:
    static std::unique_ptr<Menu> create();
    Menu();
    MenuItem* addItem(std::unique_ptr<MenuItem> item, int z = 0);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    const char* typeName() const override { return "menu"; }

  private:
    MenuItem* itemAt(Vec2 point) const;
    // The item is still one of ours (a call-back may have removed it).
    bool owns(const MenuItem* item) const;
    bool enabled_ = true;
    MenuItem* selected_ = nullptr;
};

} // namespace eng
