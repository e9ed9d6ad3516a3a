/*
 * Sends its private messages as soon as the layer is set up; one delayed action then stores the
 * coins and leaves the scene.
 */
#include "scenes/front/Reward_Video.h"

#include "app/PrivateMessage.h"
#include "app/SceneFactory.h"
#include "app/SceneFlow.h"
#include "app/StoredKeys.h"
#include "engine/Actions.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

std::unique_ptr<eng::Scene> Reward_Video::createScene() {
    return app::createScene<Reward_Video>();
}

bool Reward_Video::init() {
    if (!Layer::init()) return false;
    privateMessage("cacheSlot1");
    privateMessage("cacheSlot1");
    privateMessage("showSlot1");
    // The grant replaces whatever was pending: each visit is worth 5000, not more.
    runAction(eng::sequence(eng::delay(0.5), eng::callFunc([this] {
                                // Stored before the pop, so the value is in the settings when
                                // control returns below.
                                engine().settings().setInt(keys::kPending, 5000);
                                flow::popScene();
                            })));
    return true;
}
