/*
 * Puts pictures into the frame's draw list as textured quads. Setting a picture asks the texture
 * cache for its size, which becomes the node's content size, and draw() hands that size to
 * drawPicture(), which builds the quad.
 */
#include "engine/Sprite.h"

#include "engine/Engine.h"
#include "engine/TextureCache.h"

namespace eng {

std::unique_ptr<Sprite> Sprite::create(const std::string& picture) {
    return std::make_unique<Sprite>(picture);
}

Sprite::Sprite(const std::string& picture) {
    setPicture(picture);
}

void Sprite::setPicture(const std::string& picture) {
    picture_ = picture;
    setContentSize(engine().textures().size(picture));
}

void Sprite::draw(DrawList& out, const Affine& world, float opacity) const {
    drawPicture(out, picture_, world, contentSize(), color(), opacity, flipX_);
}

Sprite* addSprite(Node* parent, const std::string& picture, Vec2 at, int z) {
    Sprite* s = parent->addChild(Sprite::create(picture), z);
    s->setPosition(at);
    return s;
}

void drawPicture(DrawList& out, const std::string& picture, const Affine& world, Size size, Color3 color,
                 float opacity, bool flipX) {
    // A picture that could not be read has size 0, so it ends here and adds no quad.
    if (size.width <= 0 || size.height <= 0 || opacity <= 0) return;
    DrawQuad q;
    q.picture = picture;
    q.transform = world;
    q.size = size;
    if (flipX) {
        q.u0 = 1;
        q.u1 = 0;
    }
    // Color channels go from 0-255 to 0-1: 51 becomes 0.2.
    q.color = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, opacity};
    q.caption = true;
    out.quads.push_back(std::move(q));
}

} // namespace eng
