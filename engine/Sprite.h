#pragma once

#include "engine/Node.h"

#include <memory>
#include <string>

namespace eng {

// A picture by file name, shown at its natural size (content size = picture size).
class Sprite : public Node {
  public:
    static std::unique_ptr<Sprite> create(const std::string& picture);
    explicit Sprite(const std::string& picture);

    const std::string& picture() const { return picture_; }
    // Swaps the picture; the sprite then shows the whole new picture at its natural size.
    void setPicture(const std::string& picture);
    bool flipX() const { return flipX_; }
    void setFlipX(bool f) { flipX_ = f; }
    const char* typeName() const override { return "sprite"; }

  protected:
    void draw(DrawList& out, const Affine& world, float opacity) const override;

  private:
    std::string picture_;
    bool flipX_ = false;
};

// Makes a sprite of `picture` at `at` in parent's space, z-ordered among its siblings.
Sprite* addSprite(Node* parent, const std::string& picture, Vec2 at, int z);

// Appends one picture quad covering `size` under `world`.
void drawPicture(DrawList& out, const std::string& picture, const Affine& world, Size size, Color3 color,
                 float opacity, bool flipX = false);

} // namespace eng
