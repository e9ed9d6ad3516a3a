#pragma once

#include "engine/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

// A button with a normal and a pressed picture. Its call-back gets the item itself,
// so one handler can serve several buttons by comparing the sender.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Node* sender)>;
    static std::unique_ptr<MenuItem> create(const std::string& normal, const std::string& pressed,
                                            Callback callback);
    MenuItem(const std::string& normal, const std::string& pressed, Callback callback);

    const std::string& normalPicture() const { return normal_; }
    const std::string& pressedPicture() const { return pressed_; }
    // The picture shown now.
    const std::string& picture() const { return pressedNow_ ? pressed_ : normal_; }
    void setPictures(const std::string& normal, const std::string& pressed);
    void setPressed(bool p) { pressedNow_ = p; }
    bool pressed() const { return pressedNow_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    void activate();
    // The touch point (design space) lies on the item.
    bool hit(Vec2 world) const;
    const char* typeName() const override { return "menuitem"; }

  protected:
    void draw(DrawList& out, const Affine& world, float opacity) const override;

  private:
    std::string normal_;
    std::string pressed_;
    Callback callback_;
    bool pressedNow_ = false;
    bool enabled_ = true;
};

} // namespace eng
