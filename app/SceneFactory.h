#pragma once

#include "engine/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>

namespace app {

// The game's class name of a layer type, as dumps show it ("Scene_Home").
template <class L> std::string layerClassName() {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(L).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(L).name();
    std::free(name);
    auto colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}

// The one scene factory every scene class uses: a new scene holding one freshly
// built layer of class L. A layer whose build step fails is dropped and the scene
// stays empty (a blank screen), as does one that could not be allocated.
template <class L> std::unique_ptr<eng::Scene> createScene() {
    auto scene = std::make_unique<eng::Scene>();
    std::unique_ptr<L> layer(new (std::nothrow) L());
    if (!layer) return scene;
    layer->setClassName(layerClassName<L>());
    if (!layer->init()) return scene;
    scene->addChild(std::move(layer), 0);
    return scene;
}

} // namespace app
