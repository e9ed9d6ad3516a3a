/*
 * Small helpers that swap a sprite's picture, start an endless pulse or compute a hit box.
 */
#include "helpers/Animations.h"

#include "engine/Actions.h"
#include "engine/Sprite.h"

void Animations::changetexture(eng::Sprite* sprite, const std::string& picture) {
    if (sprite) sprite->setPicture(picture);
}

void Animations::scaleUpDown2(eng::Node* node) {
    node->runAction(eng::repeatForever(eng::sequence(eng::scaleTo(1.0, 0.9f), eng::scaleTo(1.0, 1.1f))));
}

eng::Rect Animations::rectSize(eng::Sprite* sprite, int dx, int dy, int dw, int dh) {
    eng::Vec2 p = sprite->position();
    eng::Size s = sprite->contentSize();
    // Growth extends the far sides only: a width of 100 at x 200 with dw 20 spans 150 to 270.
    return {p.x - s.width / 2 + dx, p.y - s.height / 2 + dy, s.width + dw, s.height + dh};
}
