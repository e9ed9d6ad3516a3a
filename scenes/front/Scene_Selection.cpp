/*
 * Shows four girls who grow from nothing, then their names, and waits for one touch. The actions
 * queued in init() set the pace: reveal() runs four times, then showNames() once. A touch stores
 * the girl's index under kCharacter and a second later goes to the loading scene; the back key
 * goes home instead. chosen_ lets only the first hit count, and girls_, names_, kVoices and
 * hitBoxes_ share one index.
 */
#include "scenes/front/Scene_Selection.h"

#include "app/PrivateMessage.h"
#include "app/SceneFactory.h"
#include "app/SceneFlow.h"
#include "app/StoredKeys.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"

#include <string>

namespace {
// The first two girls answer with each other's voice.
const char* const kVoices[4] = {"m_sel_2.mp3", "m_sel_1.mp3", "m_sel_3.mp3", "m_sel_4.mp3"};
} // namespace

std::unique_ptr<eng::Scene> Scene_Selection::createScene() {
    return app::createScene<Scene_Selection>();
}

bool Scene_Selection::init() {
    if (!Layer::init()) return false;

    eng::TouchListener touches;
    touches.began = [this](eng::Vec2 p) { return onTouchBegan(p); };
    touches.moved = [](eng::Vec2) {};
    touches.ended = [](eng::Vec2) {};
    listenForTouches(std::move(touches));
    privateMessage("cacheSlot1");

    addChild(eng::Sprite::create("ss_bg.jpg"), 0)->setPosition(320, 548);

    for (int i = 0; i < 4; ++i) {
        girls_[i] = addChild(eng::Sprite::create("ss_btn_" + std::to_string(i + 1) + ".png"), 0);
        girls_[i]->setPosition(girlPoints_[i]);
        engine().input().noteTouchArea(girls_[i]);
        // Scale 0 hides her and leaves her box without size, which is what keeps her untouchable
        // until reveal().
        girls_[i]->setScale(0);
    }
    for (int i = 0; i < 4; ++i) {
        names_[i] = addChild(eng::Sprite::create("ss_name_" + std::to_string(i + 1) + ".png"), 1);
        names_[i]->setPosition(girlPoints_[i] + eng::Vec2{0, -120});
        names_[i]->setScale(0);
    }

    auto revealNow = [this] { return eng::callFunc([this] { reveal(); }); };
    // reveal() runs at 1.0, 1.3, 1.6 and 1.9 s and showNames() at 3.2 s, when the last girl's 0.7
    // s pop-in is over.
    runAction(eng::sequence(eng::delay(1.0), revealNow(), eng::delay(0.3), revealNow(), eng::delay(0.3),
                            revealNow(), eng::delay(0.3), revealNow(), eng::delay(0.3), eng::delay(1.0),
                            eng::callFunc([this] { showNames(); })));

    particles_ = addChild(eng::ParticleSystem::create("p_done.plist"), 50);
    particles_->stop();

    // The theme comes in with the first girl.
    runAction(eng::sequence(eng::delay(1.0), eng::callFunc([] { eng::playSound("m_select.mp3"); })));

    listenForKeys([this](int keyCode) { onKeyReleased(keyCode); });
    return true;
}

void Scene_Selection::reveal() {
    // The count starts at -1, so the first call reveals girl 0; a fifth would be turned away by
    // the range check.
    ++revealed_;
    if (revealed_ < 0 || revealed_ > 3) return;
    girls_[revealed_]->runAction(
        eng::sequence(eng::scaleTo(0.4, 1.0f), eng::callFunc([] { eng::playSound("m_popup.mp3"); }),
                      eng::scaleTo(0.1, 0.9f), eng::scaleTo(0.1, 1.0f), eng::scaleTo(0.1, 1.0f)));
}

void Scene_Selection::showNames() {
    for (auto* name : names_) name->runAction(eng::scaleTo(0.4, 1.0f));
    names_[0]->runAction(eng::repeatForever(eng::sequence(eng::rotateTo(1.0, 5), eng::rotateTo(1.0, -5))));
    names_[1]->runAction(eng::repeatForever(eng::sequence(eng::scaleTo(1.0, 1.0f), eng::scaleTo(1.0, 0.9f))));
    for (int i = 2; i < 4; ++i)
        names_[i]->runAction(
            eng::repeatForever(eng::sequence(eng::moveBy(0.5, {0, 5}), eng::moveBy(0.5, {0, -5}))));
}

bool Scene_Selection::onTouchBegan(eng::Vec2 point) {
    // The boxes follow the pop-in: a girl not grown yet cannot be hit.
    for (int i = 0; i < 4; ++i) hitBoxes_[i] = girls_[i]->boundingBox();
    for (int i = 0; i < 4; ++i) {
        const eng::Rect& box = hitBoxes_[i];
        bool hit = box.width > 0 && box.height > 0 && box.contains(point);
        // chosen_ is set inside this loop, so where two boxes overlap the lower index wins and the
        // other is skipped.
        if (!hit || chosen_) continue;
        eng::playSound("m_click.mp3");
        particles_->setPosition(point);
        particles_->reset();
        chosen_ = true;
        eng::playSound(kVoices[i]);
        // The stop has to come before the new sequence, or it would cancel the wait that leads to
        // the loading scene.
        names_[i]->stopAllActions();
        names_[i]->runAction(eng::sequence(eng::delay(1.0), eng::callFunc([] { flow::toLoading(); })));
        // Stored a full second before the scene changes, as the loading scene reads this key.
        engine().settings().setInt(keys::kCharacter, i);
    }
    return true;
}

void Scene_Selection::onKeyReleased(int keyCode) {
    if (keyCode != eng::kKeyBack || backBusy_) return;
    backBusy_ = true;
    eng::playSound("m_click.mp3");
    privateMessage("showSlot1");
    flow::toHome();
    // The lock opens again after a second, so quick repeated presses ask for the home scene once.
    runAction(eng::sequence(eng::delay(1.0), eng::callFunc([this] { backBusy_ = false; })));
}
