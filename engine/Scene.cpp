#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Layer.h"

namespace eng {

Scene::Scene() {
    static std::uint64_t made = 0;
    serial_ = ++made;
    setAnchor({0, 0});
    setContentSize(Director::kDesignSize);
}

Layer::Layer() {
    setAnchor({0, 0});
    setContentSize(Director::kDesignSize);
}

bool Layer::init() {
    return Engine::current() != nullptr;
}

void Layer::listenForTouches(TouchListener listener) {
    Engine::get().input().addTouchListener(this, std::move(listener));
}

void Layer::listenForKeys(KeyListener listener) {
    Engine::get().input().addKeyListener(this, std::move(listener));
}

} // namespace eng
