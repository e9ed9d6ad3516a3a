/*
 * Shows one picture and queues a wait on the layer itself, whose end opens the home scene; no
 * input is listened for, so nothing here shortens it.
 */
#include "scenes/front/Scene_Splash.h"

#include "app/SceneFactory.h"
#include "app/SceneFlow.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

std::unique_ptr<eng::Scene> Scene_Splash::createScene() {
    return app::createScene<Scene_Splash>();
}

bool Scene_Splash::init() {
    if (!Layer::init()) return false;
    background_ = addChild(eng::Sprite::create("sp_bg.png"), 1);
    background_->setPosition(320, 548);
    runAction(eng::sequence(eng::delay(3.0), eng::callFunc([] { flow::toHome(); })));
    return true;
}
