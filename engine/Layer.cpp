/*
 * Sizes a node to the engine's design area and registers touch and key listeners under it, which
 * Node's destructor removes while that engine is current.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Engine.h"

namespace eng {

Layer::Layer() {
    setAnchor({0, 0});
    if (hasEngine()) setContentSize(engine().director().designSize());
}

bool Layer::init() {
    return hasEngine();
}

void Layer::listenForTouches(TouchListener listener) {
    engine().input().addTouchListener(this, std::move(listener));
}

void Layer::listenForKeys(KeyListener listener) {
    engine().input().addKeyListener(this, std::move(listener));
}

} // namespace eng
