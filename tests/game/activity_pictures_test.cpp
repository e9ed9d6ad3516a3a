// The pictures each activity lists for its loading scene to get ready: played through
// to the end, an activity never shows a picture its list lacks, and the list names
// only pictures the pack has. The loading scene asks for that list.

#include "app/AppDelegate.h"
#include "app/SceneFlow.h"
#include "automation/ScenarioRunner.h"
#include "automation/Script.h"
#include "automation/StateDump.h"
#include "backends/AppHooks.h"
#include "backends/headless/HeadlessGame.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/MenuItem.h"
#include "engine/PicturePreloader.h"
#include "engine/ProgressBar.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every picture a node of the tree holds, shown or not (a menu item's pressed one too).
void collect(const eng::Node& n, std::set<std::string>& out) {
    if (auto* s = dynamic_cast<const eng::Sprite*>(&n)) out.insert(s->picture());
    if (auto* m = dynamic_cast<const eng::MenuItem*>(&n))
        out.insert({m->normalPicture(), m->pressedPicture()});
    if (auto* b = dynamic_cast<const eng::ProgressBar*>(&n)) out.insert(b->picture());
    for (const auto& c : n.children()) collect(*c, out);
}

struct Play {
    int girl;
    const char* scene;
    const char* script; // in tests/scenarios: the activity played to its end
};

TEST(ActivityPictures, EveryPictureAnActivityShowsIsOnItsList) {
    for (const Play& p :
         {Play{0, "Scene_DressUp", "dressup_completion.txt"},
          Play{1, "Scene_MakeUp", "makeup_completion.txt"}, Play{2, "Scene_Spa", "spa_treatment.txt"},
          Play{3, "Scene_Photo", "photo_completion.txt"}}) {
        SCOPED_TRACE(p.script);
        const std::vector<std::string> listed = flow::activityPictures(p.girl);
        const std::set<std::string> list(listed.begin(), listed.end());
        std::ifstream in(std::string(MAKEOVER_SCENARIOS_DIR) + "/" + p.script);
        automation::Script script;
        std::string error;
        ASSERT_TRUE(automation::parseScript(in, script, error)) << error;

        headless::HeadlessGame game(MAKEOVER_ASSETS_DIR, "", 7, app::kDesignSize);
        eng::Engine& engine = game.engine();
        std::ostringstream out, err;
        automation::RunOptions options;
        options.assetsDir = MAKEOVER_ASSETS_DIR;
        automation::ScenarioRunner runner(engine, options, gameHooks(MAKEOVER_ASSETS_DIR), out, err);
        std::set<std::string> shown;
        std::deque<std::string> asked;
        automation::FrameHooks hooks;
        hooks.afterFrame = [&] {
            eng::Scene* scene = engine.director().runningScene();
            std::string now = automation::sceneClass(scene);
            if (now == p.scene) collect(*scene, shown);
            // Nothing prepares pictures headless: what the loading scene asked for waits,
            // after the loading scene's own first frame.
            if (now == "Scene_Loading") asked = engine.preloader().waitingPictures();
        };
        runner.setFrameHooks(hooks);
        ASSERT_EQ(runner.run(script), 0) << err.str();
        ASSERT_GE(asked.size(), listed.size());
        EXPECT_EQ(
            std::vector<std::string>(asked.end() - static_cast<std::ptrdiff_t>(listed.size()), asked.end()),
            listed);
        ASSERT_FALSE(shown.empty());
        for (const std::string& picture : shown)
            EXPECT_TRUE(list.count(picture)) << picture << " is not listed";
        for (const std::string& picture : list)
            EXPECT_GT(engine.textures().size(picture).width, 0) << picture << " is not in the pack";
    }
    EXPECT_TRUE(flow::activityPictures(4).empty());
    EXPECT_TRUE(flow::activityPictures(-1).empty());
}

} // namespace
