/*
 * Turns the game's scenes into a list of demands on a pack's pictures. readGameUse starts an
 * engine on the pack, builds one scene at a time and walks its node tree, noting picture names in
 * two maps: which scenes show a picture, and which use it as a button. The button map becomes
 * tested points only after the last scene is walked, so a picture shared by several scenes gives
 * one point that names them all. The spa and fish game tables are then read directly, with no
 * engine running.
 */
#include "backends/pack/PackScenes.h"

#include "app/AppDelegate.h"
#include "app/SceneFlow.h"
#include "backends/native/NativeServices.h"
#include "engine/Engine.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "scenes/activities/Scene_Spa.h"
#include "scenes/front/Reward_Video.h"
#include "scenes/front/Scene_DailyBonus.h"
#include "scenes/front/Scene_Home.h"
#include "scenes/front/Scene_Loading.h"
#include "scenes/front/Scene_Selection.h"
#include "scenes/front/Scene_Splash.h"
#include "scenes/minigames/FishHitBoxes.h"
#include "scenes/minigames/miniPlay3.h"
#include "scenes/minigames/miniPlay7.h"
#include "scenes/minigames/miniSelection.h"

#include <iostream>
#include <sstream>

namespace pack {
namespace {

using Make = std::unique_ptr<eng::Scene> (*)();

// Every scene of the game outside the activities (those come from the scene flow).
const Make kScenes[] = {
    &Scene_Splash::createScene,     &Scene_Loading::createScene,   &Scene_Home::createScene,
    &Scene_DailyBonus::createScene, &Scene_Selection::createScene, &Reward_Video::createScene,
    &miniSelection::createScene,    &miniPlay3::createScene,       &miniPlay7::createScene};

// Looks only at the scene's direct children and takes the first that is a Layer; a scene with none
// is reported as "a scene".
std::string sceneClass(const eng::Scene& scene) {
    for (const auto& child : scene.children())
        if (const auto* layer = dynamic_cast<const eng::Layer*>(child.get())) return layer->className();
    return "a scene";
}

// Visits the node and then its whole subtree. The casts are separate tests, not a chain, and names
// go into sets, so a picture met many times in a scene is recorded once.
void walk(const eng::Node& node, const std::string& scene, GameUse& use,
          std::map<std::string, std::set<std::string>>& buttons) {
    auto shown = [&](const std::string& picture) {
        if (!picture.empty()) use.scenesOf[picture].insert(scene);
    };
    if (const auto* s = dynamic_cast<const eng::Sprite*>(&node)) shown(s->picture());
    if (const auto* b = dynamic_cast<const eng::ProgressBar*>(&node)) shown(b->picture());
    if (const auto* p = dynamic_cast<const eng::ParticleSystem*>(&node)) shown(p->config().texture);
    if (const auto* item = dynamic_cast<const eng::MenuItem*>(&node)) {
        for (const std::string* picture : {&item->normalPicture(), &item->pressedPicture()}) {
            shown(*picture);
            if (!picture->empty()) buttons[*picture].insert(scene);
        }
    }
    for (const auto& child : node.children()) walk(*child, scene, use, buttons);
}

// Joins in the set's sorted order: {"B", "A"} gives "A, B", and an empty set gives "".
std::string list(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

} // namespace

GameUse readGameUse(const std::string& packDir) {
    GameUse use;
    std::map<std::string, std::set<std::string>> buttons;
    {
        // The checker names each broken file itself, with what it breaks.
        std::ostringstream quiet;
        std::streambuf* before = std::cerr.rdbuf(quiet.rdbuf());
        {
            eng::EngineConfig config;
            config.assetsDir = packDir;
            native::addNativeReaders(config.services);
            config.designSize = app::kDesignSize;
            eng::Engine engine(config);
            auto visit = [&](std::unique_ptr<eng::Scene> scene, const std::vector<std::string>& pictures) {
                // A null scene is skipped along with its listed pictures, as there is no class
                // name to file them under.
                if (!scene) return;
                const std::string name = sceneClass(*scene);
                walk(*scene, name, use, buttons);
                for (const std::string& p : pictures) use.scenesOf[p].insert(name);
            };
            for (Make make : kScenes) visit(make(), {});
            // The first empty factory ends the loop, so activity numbers must run from 0 without
            // gaps.
            for (int girl = 0;; ++girl) {
                flow::Factory make = flow::activityFactory(girl);
                if (!make) break;
                visit(make(), flow::activityPictures(girl));
            }
        }
        // Put back while `quiet` still exists, or cerr would keep a pointer to a destroyed buffer.
        // The engine's block has closed by now, so messages from its teardown are swallowed too.
        std::cerr.rdbuf(before);
    }

    // A button is pressed where its picture is drawn: its centre must show.
    buttons[miniPlay3::kDoneButton].insert("miniPlay3");
    for (const auto& [picture, scenes] : buttons)
        use.points.push_back({picture,
                              {0, 0},
                              "the button's centre",
                              "the button of " + list(scenes) + " has a hole where it is pressed",
                              true});

    // The tip less the place the picture is drawn at gives an offset from its centre: tip (10, 30)
    // drawn at (10, 50) gives (0, -20), 20 points below.
    for (const Scene_Spa::WorkingEnd& end : Scene_Spa::workingEnds())
        use.points.push_back(
            {end.picture, end.tip - end.drawn, "the working end",
             std::string("the spa's step of ") + end.step + " works where nothing is drawn"});

    for (int fish = 0; fish < fishbox::kOtherFish; ++fish) {
        const fishbox::Adjust a = fishbox::otherFish(fish);
        use.boxes.push_back({fishbox::otherFishPicture(fish), a.dx, a.dy, a.dw, a.dh, "the hit box",
                             "the fish game ends on touches where no fish is drawn"});
    }
    for (int food = 0; food < fishbox::kFoods; ++food) {
        // Every food shares this one adjustment; only the picture differs, whereas each fish above
        // has its own.
        const fishbox::Adjust a = fishbox::food();
        use.boxes.push_back({fishbox::foodPicture(food), a.dx, a.dy, a.dw, a.dh, "the hit box",
                             "the fish eats food from where none is drawn"});
    }
    return use;
}

} // namespace pack
