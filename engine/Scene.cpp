/*
 * Numbers scenes from 1 and, once an engine exists, sizes them to its design area.
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Engine.h"

namespace eng {

Scene::Scene() {
    static std::uint64_t made = 0;
    serial_ = ++made;
    setAnchor({0, 0});
    if (hasEngine()) setContentSize(engine().director().designSize());
}

} // namespace eng
