#pragma once

#include <string>

namespace eng {
class Engine;
class Node;
} // namespace eng

namespace automation {

// The game's state as JSON: time, scene stack, stored keys, sounds, platform
// commands, web addresses, native calls and the running scene's node tree.
std::string stateJson(eng::Engine& engine);

// The game's class name of a scene's layer ("Scene_Home"), or "" for an empty scene.
std::string sceneClass(const eng::Node* scene);

} // namespace automation
