/*
 * Builds the title screen and routes its presses. Setup lays out the moving pictures, the main
 * menu and a hidden exit dialog, and reads the two bonus counters once. Play leaves the scene, for
 * the bonus calendar or the selection, while the other main buttons only send a private message.
 * The back key opens and closes the dialog, whose buttons end the director, close it or send an
 * icon message. Both menus work alike: one callback compares its sender with the button pointers
 * saved while building.
 */
#include "scenes/front/Scene_Home.h"

#include "app/PrivateMessage.h"
#include "app/SceneFactory.h"
#include "app/SceneFlow.h"
#include "app/StoredKeys.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "helpers/Animations.h"
#include "helpers/MyClass.h"

#include <string>
#include <vector>

std::unique_ptr<eng::Scene> Scene_Home::createScene() {
    return app::createScene<Scene_Home>();
}

bool Scene_Home::init() {
    if (!Layer::init()) return false;
    eng::Engine& engine = this->engine();

    // Sound 0 is the music of the first visit; the track starts afresh below.
    engine.audio().stop(0);
    // No backend reads a tilt sensor: the accelerometer is off, as the home screen wants.

    buildExitDialog();

    engine.audio().play("m_bg.mp3", true, 1.0f);

    addChild(eng::Sprite::create("sh_bg.jpg"), 0)->setPosition(320, 548);

    auto* board = addChild(eng::Sprite::create("sh_board.png"), 3);
    board->setPosition(390, 1508);
    board->runAction(eng::repeatForever(eng::sequence(eng::rotateTo(1.0, 5), eng::rotateTo(1.0, -5))));
    // The drop is an action apart from the endless swing, so its sequence can end: the name sound
    // plays after 1.2 seconds, when the board has landed.
    board->runAction(
        eng::sequence(eng::moveTo(1.2, {390, 918}), eng::callFunc([] { eng::playSound("m_name.mp3"); })));

    auto* gift = addChild(eng::Sprite::create("sh_gift.png"), 4);
    gift->setPosition(-180, 548);
    gift->runAction(eng::moveTo(1.0, {320, 548}));
    // Runs together with the slide above, as moves add up in this engine. Each round goes 20 up
    // and 20 down, so the bobbing adds no lasting drift to the place where the slide ends.
    gift->runAction(eng::repeatForever(eng::sequence(eng::moveBy(1.0, {0, 20}), eng::moveBy(1.0, {0, -20}))));

    auto handler = [this](eng::Node* sender) { eventHandler(sender); };

    auto play = eng::MenuItem::create("sh_btn_play.png", "sh_btn_play_p.png", handler);
    play->setPosition(-880, 548);
    play->setVisible(true);
    // The wait of 1.2 seconds matches the board's drop, so the button rolls in only once the board
    // hangs.
    play->runAction(eng::sequence(eng::delay(1.2), eng::moveTo(1.0, {490, 548})));
    play->runAction(eng::sequence(eng::delay(1.2), eng::rotateBy(1.0, 360)));
    play->runAction(eng::repeatForever(eng::sequence(eng::scaleTo(0.3, 0.9f), eng::scaleTo(0.3, 1.0f),
                                                     eng::delay(0.8), eng::rotateBy(0.5, 360))));

    auto more = eng::MenuItem::create("sh_more_games.png", "sh_more_games_p.png", handler);
    more->setPosition(780, 68);
    more->runAction(eng::moveTo(2.0, {550, 68}));

    auto rate = eng::MenuItem::create("sh_btn_rate.png", "sh_btn_rate_p.png", handler);
    rate->setPosition(780, 198);
    rate->setScale(0.8f);
    rate->runAction(eng::moveTo(2.0, {550, 198}));
    rate->runAction(eng::repeatForever(eng::sequence(eng::rotateTo(1.0, 30), eng::rotateTo(1.0, -30))));

    auto privacy = eng::MenuItem::create("pos_privacyPolicy.png", "pos_privacyPolicy.png", handler);
    privacy->setPosition(90, 68);

    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    // Positions and actions are set before the move into the menu; from here on the button is
    // reached through the saved pointer, which the handler compares with its sender.
    playBtn_ = menu->addItem(std::move(play));
    privacyBtn_ = menu->addItem(std::move(privacy));
    moreGamesBtn_ = menu->addItem(std::move(more));
    rateBtn_ = menu->addItem(std::move(rate));
    addChild(std::move(menu), 25);

    // The other games, one after another, behind the more-games frame.
    carousel_ = addChild(eng::Sprite::create("sh_moreGames1.png"), 3);
    carousel_->setPosition(780, 58);
    carousel_->setScale(0.6f);
    carousel_->runAction(eng::moveTo(2.0, {550, 58}));
    std::vector<eng::ActionPtr> cycle;
    for (int i = 1; i <= 6; ++i) {
        cycle.push_back(eng::delay(0.5));
        std::string picture = "sh_moreGames" + std::to_string(i) + ".png";
        // The picture's name is captured by value because it is local to the loop. A round takes 6
        // x 0.5 = 3 seconds; the first change sets picture 1 again, so that one stays for a full
        // second at the start.
        cycle.push_back(eng::callFunc([this, picture] { Animations::changetexture(carousel_, picture); }));
    }
    carousel_->runAction(eng::repeatForever(eng::sequence(std::move(cycle))));

    girl_ = addChild(eng::Sprite::create("sh_chr.png"), 3);
    girl_->setPosition(-180, 548);
    MyClass::eyeOpenClose(girl_, "sh_chr.png", "sh_chr_1.png");
    girl_->runAction(eng::moveTo(1.0, {320, 548}));

    // With nothing stored both are 0, which meets the first threshold of 0: a new player's first
    // press of play opens the calendar.
    bonusCount_ = engine.settings().getInt(keys::kBonusCount, 0);
    bonusStep_ = engine.settings().getInt(keys::kBonusStep, 0);

    listenForKeys([this](int keyCode) { onKeyReleased(keyCode); });
    return true;
}

void Scene_Home::buildExitDialog() {
    auto handler = [this](eng::Node* sender) { backMenuCallback(sender); };
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);

    auto yes = eng::MenuItem::create("e_btn_yes.png", "e_btn_yes_p.png", handler);
    yes->setPosition(215, 368);
    yesBtn_ = menu->addItem(std::move(yes));
    auto no = eng::MenuItem::create("e_btn_no.png", "e_btn_no_p.png", handler);
    no->setPosition(425, 368);
    noBtn_ = menu->addItem(std::move(no));

    const eng::Vec2 iconAt[4] = {{210, 678}, {430, 678}, {210, 488}, {430, 488}};
    for (int i = 0; i < 4; ++i) {
        std::string picture = "sh_moreGames" + std::to_string(i + 1) + ".png";
        auto icon = eng::MenuItem::create(picture, picture, handler);
        icon->setPosition(iconAt[i]);
        // The index ties the icon to its message: slot 2 shows sh_moreGames3.png and sends
        // "icon3".
        iconBtns_[i] = menu->addItem(std::move(icon));
        Animations::scaleUpDown2(iconBtns_[i]);
    }
    exitMenu_ = addChild(std::move(menu), 515);

    exitPanel_ = addChild(eng::Sprite::create("e_overlay.png"), 513);
    exitPanel_->setPosition(320, 548);
    exitDim_ = addChild(eng::Sprite::create("e_overlay_black.png"), 512);
    exitDim_->setPosition(320, 548);
    exitDim_->setOpacity(200);

    showExitDialog(false);
}

// Keeps the three nodes and the flag in step; the back key trusts the flag alone to choose between
// opening and closing. The dialog must be built first, since the pointers are null until then.
void Scene_Home::showExitDialog(bool show) {
    exitMenu_->setVisible(show);
    exitPanel_->setVisible(show);
    exitDim_->setVisible(show);
    dialogOpen_ = show;
}

bool Scene_Home::bonusDue() const {
    // A step outside the table never offers a bonus.
    if (bonusStep_ < 0 || bonusStep_ > 6) return false;
    // The count must equal the threshold: at step 1 a count of 3 offers the bonus, 2 or 4 does
    // not. The check above also keeps the index inside the table; collecting the seventh step
    // stores 7, which ends the offers.
    return bonusCount_ == bonusThreshold_[static_cast<std::size_t>(bonusStep_)];
}

void Scene_Home::eventHandler(eng::Node* sender) {
    eng::playSound("m_click.mp3");
    if (sender == playBtn_) {
        cleanupTree();
        if (bonusDue())
            flow::toDailyBonus();
        else
            flow::toSelection();
    } else if (sender == rateBtn_) {
        privateMessage("rateUs");
    } else if (sender == moreGamesBtn_) {
        privateMessage("moreGames");
    } else if (sender == privacyBtn_) {
        privateMessage("privacyPolicy");
    }
}

void Scene_Home::onKeyReleased(int keyCode) {
    // The busy flag holds back only this key; the dialog's own buttons still answer during that
    // second.
    if (keyCode != eng::kKeyBack || backBusy_) return;
    backBusy_ = true;
    eng::playSound("m_click.mp3");
    if (dialogOpen_) {
        showExitDialog(false);
    } else {
        showExitDialog(true);
        privateMessage("showSlot1");
    }
    // A second press within the second is the same press.
    runAction(eng::sequence(eng::delay(1.0), eng::callFunc([this] { backBusy_ = false; })));
}

void Scene_Home::backMenuCallback(eng::Node* sender) {
    eng::playSound("m_click.mp3");
    if (sender == yesBtn_) {
        engine().director().end();
        return;
    }
    if (sender == noBtn_) {
        showExitDialog(false);
        return;
    }
    // An icon press leaves the dialog open.
    for (int i = 0; i < 4; ++i)
        if (sender == iconBtns_[i]) privateMessage("icon" + std::to_string(i + 1));
}
