#include "engine/Scene.h"

#include "engine/Director.h"

namespace eng {

Scene::Scene() {
    static std::uint64_t made = 0;
    serial_ = ++made;
    setAnchor({0, 0});
    setContentSize(Director::kDesignSize);
}

} // namespace eng
