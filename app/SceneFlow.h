#pragma once

#include <functional>
#include <memory>

namespace eng {
class Scene;
}

// Every scene change of the game, in one place, with its fade.
namespace flow {

inline constexpr double kFade = 1.0;
inline constexpr double kLoadingFade = 0.8;

void toHome();
void toDailyBonus();
void toSelection();
void toLoading();
// The activity of a girl: 0 dress-up, 1 make-up, 2 spa, 3 photo. Returns false, doing
// nothing, for an index that names no activity (or one not in the game yet).
bool toActivity(int girl);

using Factory = std::function<std::unique_ptr<eng::Scene>()>;
// The scene factory of a girl's activity, or an empty function.
Factory activityFactory(int girl);
// A new instance of an activity in place of the running one (its play again).
void replayActivity(const Factory& make);

// Scenes over an activity: pushed with a fade, popped at once to show it again.
void pushRewardVideo();
void popScene();

// The mini-games: the menu pushed over an activity; a game or a new menu in place of
// the one on top, so the activity stays right below; the menu's cross back to it.
void pushMiniSelection();
void toMiniSelection();
void toToolsGame();
void toFishGame();
// The activity's music again, and the activity as it was left.
void leaveMiniGames();

} // namespace flow
