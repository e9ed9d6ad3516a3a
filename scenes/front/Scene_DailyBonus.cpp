#include "scenes/front/Scene_DailyBonus.h"

#include "app/PrivateMessage.h"
#include "app/SceneFactory.h"
#include "app/SceneFlow.h"
#include "app/StoredKeys.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "helpers/MyClass.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The damaged value said last, so a calendar opened again on it is not said again.
std::optional<std::int32_t> saidDay;

} // namespace

// "DAY" counts the same steps as "ARRVAL", and the home scene opens the calendar only
// while "ARRVAL" is 0 to 6. A "DAY" outside 0 to 6 (damaged or edited by hand) would
// offer a step that does not exist: nothing paid, nothing written, the same calendar at
// every press of play. The step due is the one "ARRVAL" says, so the calendar goes on
// from there, and the collection writes "DAY" back in step with it.
std::int32_t Scene_DailyBonus::soundDayIndex(eng::Settings& settings) {
    const std::int32_t day = settings.getInt(keys::kBonusDay, 0);
    if (day >= 0 && day <= 6) return day;
    const std::int32_t steps = settings.getInt(keys::kBonusStep, 0);
    const std::int32_t sound = std::clamp(steps, 0, 6);
    if (saidDay != day)
        std::cerr << "makeover: stored " << keys::kBonusDay << " " << day
                  << " is outside 0 to 6; the bonus calendar goes on from " << keys::kBonusStep << " ("
                  << sound << " steps collected)\n";
    saidDay = day;
    return sound;
}

std::unique_ptr<eng::Scene> Scene_DailyBonus::createScene() {
    return app::createScene<Scene_DailyBonus>();
}

bool Scene_DailyBonus::init() {
    if (!Layer::init()) return false;
    eng::Settings& settings = engine().settings();

    // Every touch stops here; only the collect button is meant to be touched.
    eng::TouchListener touches;
    touches.began = [](eng::Vec2) { return true; };
    touches.moved = [](eng::Vec2) {};
    touches.ended = [](eng::Vec2) {};
    listenForTouches(std::move(touches));

    coinBalance_ = settings.getInt(keys::kCoin, 0);

    coinBar_ = addChild(eng::Sprite::create("c_coin_menu.png"), 20);
    coinBar_->setPosition(coinBarPoint_);
    // Waits at the origin until a collection sends it flying.
    coinIcon_ = addChild(eng::Sprite::create("c_coin.png"), 20);

    auto label = eng::Label::create(std::to_string(settings.getInt(keys::kPending, 0)),
                                    "f_DalelandsUncialCondensed.otf", 32);
    label->setColor({0, 0, 0});
    label->setPosition(coinBarPoint_ + eng::Vec2{30, 0});
    coinLabel_ = addChild(std::move(label), 20);

    coinParticles_ = addChild(eng::ParticleSystem::create("p_coin.plist"), 20);
    coinParticles_->setPosition(90, 948);
    coinParticles_->stop();

    auto collect = eng::MenuItem::create("c_btn_collect.png", "c_btn_collect_p.png",
                                         [this](eng::Node* sender) { menuCloseCallback(sender); });
    collect->setPosition(320, 188);
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    collectBtn_ = menu->addItem(std::move(collect));
    addChild(std::move(menu), 2);

    background_ = addChild(eng::Sprite::create("sdb_bg.jpg"), 0);
    background_->setPosition(320, 548);
    addChild(eng::Sprite::create("sdp_name.png"), 0)->setPosition(320, 548);

    for (int i = 0; i < 7; ++i) {
        days_[i] = addChild(eng::Sprite::create("sdb_day_" + std::to_string(i + 1) + ".png"), i);
        days_[i]->setPosition(dayPoints_[i]);
        ticks_[i] = addChild(eng::Sprite::create("sdb_tick.png"), i);
        ticks_[i]->setPosition(dayPoints_[i]);
        ticks_[i]->setVisible(false);
    }

    dayIndex_ = soundDayIndex(settings);
    for (int i = 0; i < dayIndex_; ++i) ticks_[i]->setVisible(true);

    listenForKeys([this](int keyCode) { onKeyReleased(keyCode); });
    return true;
}

void Scene_DailyBonus::menuCloseCallback(eng::Node* sender) {
    if (sender != collectBtn_ || collected_) return;
    eng::Engine& engine = this->engine();
    eng::Settings& settings = engine.settings();
    collected_ = 1;
    settings.setInt(keys::kBonusCount, 0);
    settings.setInt(keys::kBonusStep, settings.getInt(keys::kBonusStep, 0) + 1);
    engine.audio().play("m_click.mp3");
    const int d = dayIndex_; // 0 to 6: soundDayIndex
    settings.setInt(keys::kBonusDay, d + 1);
    coinIcon_->setPosition(dayPoints_[d]);
    coinBalance_ = MyClass::clampedSum(coinBalance_, rewards_[d]);
    MyClass::coins(coinIcon_, coinLabel_, coinParticles_, rewards_[d]);
    settings.setInt(keys::kCoin, coinBalance_);
    coinBalance_ = settings.getInt(keys::kCoin, 0);
    ticks_[d]->setVisible(true);
    runAction(eng::sequence(eng::delay(1.0), eng::callFunc([] { flow::toSelection(); })));
}

void Scene_DailyBonus::onKeyReleased(int keyCode) {
    if (keyCode != eng::kKeyBack || leaving_) return;
    leaving_ = 1;
    engine().audio().play("m_click.mp3");
    privateMessage("showSlot1");
    flow::toHome();
}
