/*
 * Builds a menu of two mini-games and a cross, and sends the player on from it. The scene factory
 * starts the music once the scene exists; init lays out the pictures, the pending coins and the
 * buttons. All three buttons share one handler, which tells them apart by the pointers init
 * stored.
 */
#include "scenes/minigames/miniSelection.h"

#include "app/PrivateMessage.h"
#include "app/SceneFactory.h"
#include "app/SceneFlow.h"
#include "app/StoredKeys.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"

#include <string>

namespace {

// A sideways sway for ever, and at the same time a spin while it grows from nothing.
void swayAndEnter(eng::Node* button) {
    // The two moves are relative and cancel out (+10, then -10), so the button is back at its
    // place every two seconds and does not drift.
    button->runAction(
        eng::repeatForever(eng::sequence(eng::moveBy(1.0, {10, 0}), eng::moveBy(1.0, {-10, 0}))));
    button->runAction(eng::rotateBy(1.0, 360));
    button->runAction(eng::scaleTo(1.0, 1.0f));
}

} // namespace

std::unique_ptr<eng::Scene> miniSelection::createScene() {
    auto scene = app::createScene<miniSelection>();
    scene->engine().audio().play("miniGames/mg_bg.mp3", true, 1.0f);
    return scene;
}

bool miniSelection::init() {
    if (!Layer::init()) return false;
    privateMessage("showSlot1");

    coinBar_ = eng::addSprite(this, "miniGames/mg_R.png", {120, 948}, 1);
    // Placed nowhere in particular: it rests at the layer's origin.
    coinIcon_ = eng::addSprite(this, "c_coin.png", {0, 0}, 1);
    // Read once while the menu is built, with 0 when nothing is stored; nothing here refreshes the
    // label later.
    std::int32_t pending = engine().settings().getInt(keys::kPending, 0);
    coinLabel_ = addChild(eng::Label::create(std::to_string(pending), "miniGames/mg_MarkerFelt.ttf", 40), 1);
    coinLabel_->setPosition(90, 948);
    coinLabel_->setColor({0, 0, 0});

    eng::addSprite(this, "miniGames/mg_bg.jpg", {320, 548}, 0);
    eng::addSprite(this, "miniGames/mg_2.png", titlePoint_, 1);

    auto handler = [this](eng::Node* sender) { eventHandler(sender); };
    auto tools = eng::MenuItem::create("miniGames/mg_icone.png", "miniGames/mg_icone.png", handler);
    tools->setPosition(toolsPoint_);
    // swayAndEnter scales up to 1 from whatever scale it finds, so the button has to start at 0 to
    // grow in.
    tools->setScale(0);
    auto fish =
        eng::MenuItem::create("miniGames/mg_Sea_Fish_Logo.png", "miniGames/mg_Sea_Fish_Logo.png", handler);
    fish->setPosition(fishPoint_);
    fish->setScale(0);
    auto menu = eng::Menu::create();
    // The menu takes the item over and `tools` is empty afterwards, so position and scale are set
    // before; the returned pointer is what eventHandler compares.
    toolsBtn_ = menu->addItem(std::move(tools));
    fishBtn_ = menu->addItem(std::move(fish));
    addChild(std::move(menu));
    swayAndEnter(toolsBtn_);
    swayAndEnter(fishBtn_);

    auto cross = eng::MenuItem::create("miniGames/ms_btn_cross.png", "miniGames/ms_btn_cross_p.png", handler);
    cross->setPosition(520, 948);
    cross->setScale(0.1f);
    // A menu of its own lets the cross sit at z 2, over the bar and title at z 1.
    auto crossMenu = eng::Menu::create();
    closeBtn_ = crossMenu->addItem(std::move(cross));
    addChild(std::move(crossMenu), 2);

    eng::playSound("m_select_one.mp3");
    return true;
}

void miniSelection::eventHandler(eng::Node* sender) {
    eng::playSound("m_click.mp3");
    // Sent before the branches, so it goes out whichever button was pressed.
    privateMessage("cacheSlot1");
    if (sender == toolsBtn_)
        flow::toToolsGame();
    else if (sender == fishBtn_)
        flow::toFishGame();
    else if (sender == closeBtn_)
        flow::leaveMiniGames();
}
