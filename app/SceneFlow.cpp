/*
 * Builds scenes, lays their overlays on top and hands them to the engine's director with a fade. A
 * girl's index is looked up in one table, which yields both the scene factory and the picture
 * list. Replacing swaps the scene on top, while pushing keeps the one below for a later pop.
 */
#include "app/SceneFlow.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "scenes/activities/Scene_DressUp.h"
#include "scenes/activities/Scene_MakeUp.h"
#include "scenes/activities/Scene_Photo.h"
#include "scenes/activities/Scene_Spa.h"
#include "scenes/front/Reward_Video.h"
#include "scenes/front/Scene_DailyBonus.h"
#include "scenes/front/Scene_Home.h"
#include "scenes/front/Scene_Loading.h"
#include "scenes/front/Scene_Selection.h"
#include "scenes/minigames/miniPlay3.h"
#include "scenes/minigames/miniPlay7.h"
#include "scenes/minigames/miniSelection.h"
#include "scenes/overlay/HintHand.h"
#include "scenes/overlay/LookPicture.h"
#include "scenes/overlay/MiniGameLines.h"
#include "scenes/overlay/SettingsPanel.h"

#include <iterator>

namespace flow {
namespace {
eng::Director& director() {
    return eng::Engine::get().director();
}
} // namespace

void toHome() {
    auto scene = Scene_Home::createScene();
    // The panel goes on first: after the move below, this pointer no longer holds the scene.
    SettingsPanel::addTo(*scene);
    director().replaceScene(std::move(scene), kFade);
}
void toDailyBonus() {
    director().replaceScene(Scene_DailyBonus::createScene(), kFade);
}
void toSelection() {
    director().replaceScene(Scene_Selection::createScene(), kFade);
}
void toLoading() {
    director().replaceScene(Scene_Loading::createScene(), kLoadingFade);
}

namespace {
// Both functions of one activity sit together, so its scene and its picture list are found by the
// same index.
struct Activity {
    std::unique_ptr<eng::Scene> (*make)();
    std::vector<std::string> (*pictures)();
};
// One line per girl; an empty entry is an activity not in the game yet.
const Activity kActivities[] = {
    {&Scene_DressUp::createScene, &Scene_DressUp::pictures}, // 0 dress-up
    {&Scene_MakeUp::createScene, &Scene_MakeUp::pictures},   // 1 make-up
    {&Scene_Spa::createScene, &Scene_Spa::pictures},         // 2 spa
    {&Scene_Photo::createScene, &Scene_Photo::pictures},     // 3 photo
};
const Activity* activity(int girl) {
    // Indexes 0 to 3 pass with the present table; adding a row widens the range by itself.
    if (girl < 0 || girl >= static_cast<int>(std::size(kActivities))) return nullptr;
    return &kActivities[girl];
}
} // namespace

Factory activityFactory(int girl) {
    const Activity* a = activity(girl);
    // A bad index and a row without a maker both give an empty function, so callers need one test
    // only.
    return a && a->make ? Factory(a->make) : Factory();
}

std::vector<std::string> activityPictures(int girl) {
    const Activity* a = activity(girl);
    if (!a || !a->pictures) return {};
    // The overlays asked here match those withHint adds; a layer added there belongs here too.
    std::vector<std::string> out = a->pictures();
    // What its own layers over it can show.
    HintHand::addPictures(out);
    LookPicture::addPictures(out);
    return out;
}

namespace {
// An activity with its own layers over it: the hint and the picture of the look.
std::unique_ptr<eng::Scene> withHint(const Factory& make) {
    // Calling an empty std::function throws, so both callers test the factory before they come
    // here.
    auto scene = make();
    HintHand::addTo(*scene);
    LookPicture::addTo(*scene);
    return scene;
}
} // namespace

bool toActivity(int girl) {
    Factory make = activityFactory(girl);
    // Tested before anything is built, so a refused index leaves the running scene in place.
    if (!make) return false;
    director().replaceScene(withHint(make), kLoadingFade);
    return true;
}

// An empty factory changes nothing, and no result tells the caller so.
void replayActivity(const Factory& make) {
    if (make) director().replaceScene(withHint(make), kFade);
}

void pushRewardVideo() {
    director().pushScene(Reward_Video::createScene(), kFade);
}
void popScene() {
    director().popScene();
}

namespace {
// The menu with how each game is played under its button.
std::unique_ptr<eng::Scene> menuWithLines() {
    auto scene = miniSelection::createScene();
    minigamelines::addToMenu(*scene);
    return scene;
}
} // namespace

// Pushed rather than replaced, so that leaveMiniGames can pop back to the scene underneath.
void pushMiniSelection() {
    director().pushScene(menuWithLines(), kFade);
}
void toMiniSelection() {
    director().replaceScene(menuWithLines(), kFade);
}
void toToolsGame() {
    director().replaceScene(miniPlay3::createScene(), kFade);
}
void toFishGame() {
    auto scene = miniPlay7::createScene();
    minigamelines::addToFishGame(*scene);
    director().replaceScene(std::move(scene), kFade);
}
// Expects the menu or a game directly above the activity, since one pop must uncover it.
void leaveMiniGames() {
    eng::Engine::get().audio().play("m_bg.mp3", true, 1.0f);
    director().popScene();
}

} // namespace flow
