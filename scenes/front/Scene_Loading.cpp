/*
 * Builds one action sequence on the layer that drives the whole scene: ten calls of step() spread
 * over seven seconds, a privateMessage about a third of the way through, and openActivity() last.
 * The activity's pictures are requested in init(), so they can load while the sequence runs. The
 * chosen girl is read from the settings under kCharacter both times she is needed, as 0 when
 * nothing is stored.
 */
#include "scenes/front/Scene_Loading.h"

#include "app/PrivateMessage.h"
#include "app/SceneFactory.h"
#include "app/SceneFlow.h"
#include "app/StoredKeys.h"
#include "engine/Actions.h"
#include "engine/Engine.h"
#include "engine/PicturePreloader.h"
#include "engine/ProgressBar.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "helpers/MyClass.h"

#include <vector>

std::unique_ptr<eng::Scene> Scene_Loading::createScene() {
    return app::createScene<Scene_Loading>();
}

bool Scene_Loading::init() {
    if (!Layer::init()) return false;

    background_ = addChild(eng::Sprite::create("sl_bg.png"), 1);
    background_->setPosition(320, 548);
    MyClass::eyeOpenClose(background_, "sl_bg.png", "sl_bg_1.png");

    // Fills from its left edge along the bottom of the screen.
    auto bar = eng::ProgressBar::create("sl_bar.png");
    bar->setMidpoint({0, 0.1f});
    bar->setBarChangeRate({1, 0});
    bar->setAnchor({0, 0});
    bar->setPosition(0, -2);
    bar_ = addChild(std::move(bar), 10);
    bar_->setPercentage(0);

    // Makes a fresh action at every call, since each entry of the sequence needs one of its own.
    auto stepNow = [this] { return eng::callFunc([this] { step(); }); };
    std::vector<eng::ActionPtr> road;
    road.push_back(stepNow()); // 10 %
    for (int i = 0; i < 4; ++i) {
        road.push_back(eng::delay(0.5));
        road.push_back(stepNow()); // 20 % .. 50 %
    }
    road.push_back(eng::delay(0.5));
    road.push_back(eng::callFunc([] { privateMessage("showSlot1"); }));
    for (int i = 0; i < 4; ++i) {
        road.push_back(eng::delay(0.5));
        road.push_back(stepNow()); // 60 % .. 90 %
    }
    // Up to here 4.5 s have gone by; the bar rests at 90 % until 6.5 s, and the last wait makes it
    // 7 s.
    road.push_back(eng::delay(2.0));
    road.push_back(stepNow()); // 100 %
    road.push_back(eng::delay(0.5));
    road.push_back(eng::callFunc([this] { openActivity(); }));
    runAction(eng::sequence(std::move(road)));
    // The renderer gets the activity's pictures ready while the bar fills.
    engine().preloader().request(flow::activityPictures(engine().settings().getInt(keys::kCharacter, 0)));
    return true;
}

void Scene_Loading::step() {
    // Nothing clamps the sum: the ten steps queued in init() are what bring it to exactly 100.
    stepCount_ += 10;
    bar_->setPercentage(static_cast<float>(stepCount_));
}

void Scene_Loading::openActivity() {
    // A girl with no activity leaves the full bar standing.
    int girl = engine().settings().getInt(keys::kCharacter, 0);
    flow::toActivity(girl);
}
