#pragma once

#include <string>

namespace eng {
class Scene;
}

// How each mini-game is played, in one line, on a layer of its own over the scene:
// under each game's button on the mini-game menu (from when the buttons have grown,
// kMenuLinesAfter), and over the fish game's first kFishLineSeconds, before any food
// is out. They take no touch and change nothing of either game.
namespace minigamelines {

inline constexpr const char* kToolsLine = "Swipe each tool to its box";
inline constexpr const char* kFishLine = "Drag to swim to the food; keep away from the big fish";
inline constexpr double kMenuLinesAfter = 1.0;
inline constexpr double kFishLineSeconds = 2.0;

// Over a built menu / fish game (nothing over an empty scene).
void addToMenu(eng::Scene& scene);
void addToFishGame(eng::Scene& scene);

} // namespace minigamelines
