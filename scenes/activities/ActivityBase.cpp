/*
 * Builds the frame an activity puts round its content and runs its payments, completion and exits.
 * The build methods fill member pointers that later calls use unchecked, so buildCounter() must
 * precede payCoins(), and the next button, popup and final particles must exist before complete().
 * That call sets completed_, which is not cleared again and which the touch handlers check on each
 * event. The popup's buttons report to levelComplete(), which leaves the scene through flow or
 * sends a private message.
 */
#include "scenes/activities/ActivityBase.h"

#include "app/PrivateMessage.h"
#include "app/StoredKeys.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "helpers/MyClass.h"

#include <string>
#include <utility>

namespace {

const eng::Vec2 kCentre{320, 548};
constexpr int kPopupZ = 500;

} // namespace

ActivityBase::ActivityBase(flow::Factory playAgain, bool countsTowardBonus)
    : playAgain_(std::move(playAgain)), countsTowardBonus_(countsTowardBonus) {}

eng::Settings& ActivityBase::settings() const {
    return engine().settings();
}

void ActivityBase::listenForContentTouches() {
    // The flag is tested at each event, so a drag under way at completion gets no onTouchEnded()
    // and must not rely on it to tidy up.
    listenForTouches(eng::TouchListener{[this](eng::Vec2 p) {
                                            if (!completed_) onTouchBegan(p);
                                            return true;
                                        },
                                        [this](eng::Vec2 p) {
                                            if (!completed_) onTouchMoved(p);
                                        },
                                        [this](eng::Vec2 p) {
                                            if (!completed_) onTouchEnded(p);
                                        },
                                        // A touch taken away ends like a lifted finger.
                                        [this](eng::Vec2 p) {
                                            if (!completed_) onTouchEnded(p);
                                        }});
}

void ActivityBase::addBasePictures(std::vector<std::string>& out) {
    // Keep in step with buildCounter(), buildNextButton() and buildCompletionPopup(): a picture
    // added there belongs here too.
    out.insert(out.end(), {"c_coin_menu.png", "c_coin.png", "c_btn_next.png", "c_btn_next_p.png",
                           "c_complete.png", "c_home.png", "c_home_p.png", "c_rate_us.png", "c_rate_us_p.png",
                           "c_play_again.png", "c_play_again_p.png", "c_next.png", "c_next_p.png",
                           "c_more_games.png", "c_more_games_p.png"});
}

void ActivityBase::buildCompletionPopup(bool askForAds) {
    // Waits hidden 600 above the centre; MyClass::levelComplete() later flies it in from this
    // spot.
    completePopup_ = eng::addSprite(this, "c_complete.png", {320, 1148}, kPopupZ);
    completePopup_->setVisible(false);
    eng::Menu* menu = completePopup_->addChild(eng::Menu::create(), kPopupZ);
    auto add = [&](const char* normal, const char* pressed, eng::Vec2 at) {
        // All five buttons call the same handler, which matches the sender against the stored
        // pointers to tell them apart.
        eng::MenuItem* item = menu->addItem(
            eng::MenuItem::create(normal, pressed, [this](eng::Node* sender) { levelComplete(sender); }));
        item->setPosition(at);
        return item;
    };
    homeButton_ = add("c_home.png", "c_home_p.png", {195, 698});
    rateButton_ = add("c_rate_us.png", "c_rate_us_p.png", {445, 698});
    againButton_ = add("c_play_again.png", "c_play_again_p.png", {195, 578});
    if (askForAds) privateMessage("showSlot1");
    nextSceneButton_ = add("c_next.png", "c_next_p.png", {445, 578});
    if (askForAds) privateMessage("showSlot1");
    moreGamesButton_ = add("c_more_games.png", "c_more_games_p.png", {320, 458});
}

void ActivityBase::buildNextButton(eng::Vec2 at, float scale, int menuZ, eng::ActionPtr sway,
                                   eng::MenuItem::Callback pressed) {
    eng::Menu* menu = addChild(eng::Menu::create(), menuZ);
    nextButton_ =
        menu->addItem(eng::MenuItem::create("c_btn_next.png", "c_btn_next_p.png", std::move(pressed)));
    nextButton_->setPosition(at);
    nextButton_->setScale(scale);
    nextButton_->setVisible(false);
    nextButton_->runAction(eng::repeatForever(std::move(sway)));
}

void ActivityBase::buildCounter(int coinZ, int iconZ, eng::Vec2 labelOffset) {
    flyingCoin_ = eng::addSprite(this, "c_coin.png", kCentre, coinZ);
    flyingCoin_->setVisible(false);
    eng::Sprite* icon = counterIcon_ = eng::addSprite(this, "c_coin_menu.png", {320, 998}, iconZ);
    // Shows coinCount as it is now, so the balance must be loaded before this call.
    counterLabel_ =
        addChild(eng::Label::create(std::to_string(coinCount), "f_DalelandsUncialCondensed.otf", 32), 55);
    counterLabel_->setPosition(icon->position() + labelOffset);
    counterLabel_->setColor({0, 0, 0});
}

void ActivityBase::buildFinalParticles(int z) {
    finalParticles_ = addChild(eng::ParticleSystem::create("p_final_screen.plist"), z);
    finalParticles_->setPosition(kCentre);
    // Stays stopped until MyClass::levelComplete() resets it.
    finalParticles_->stop();
}

void ActivityBase::listenForBackKey() {
    listenForKeys([this](int code) { onBackKey(code); });
}

void ActivityBase::payCoins(std::int32_t amount) {
    // The sum is limited to 32 bits, not to zero: 10 and -30 give -20, so whether a price can be
    // paid is for the caller to check.
    coinCount = MyClass::clampedSum(coinCount, amount);
    MyClass::coins(flyingCoin_, counterLabel_, coinCount);
    // The balance is stored at once, while the label follows when the coin lands 0.5 s later.
    settings().setInt(keys::kCoin, coinCount);
    coinCount = settings().getInt(keys::kCoin, 0);
}

void ActivityBase::complete() {
    // Set first, so onCompleted() already sees the activity as completed.
    completed_ = true;
    nextButton_->setVisible(false);
    privateMessage("showSlot1");
    onCompleted();
    MyClass::levelComplete(completePopup_, finalParticles_);
    // An unwritten count reads as 1, so the first counted completion stores 2.
    if (countsTowardBonus_)
        settings().setInt(keys::kBonusCount, MyClass::clampedSum(settings().getInt(keys::kBonusCount, 1), 1));
}

void ActivityBase::levelComplete(eng::Node* sender) {
    eng::playSound("m_click.mp3");
    // Home, play again and next call cleanupTree() before the flow changes scene; the other two
    // only send a message and leave the popup up for another choice.
    if (sender == homeButton_) {
        cleanupTree();
        flow::toHome();
    } else if (sender == againButton_) {
        cleanupTree();
        flow::replayActivity(playAgain_);
    } else if (sender == nextSceneButton_) {
        cleanupTree();
        flow::toSelection();
    } else if (sender == rateButton_) {
        privateMessage("rateUs");
    } else if (sender == moreGamesButton_) {
        privateMessage("moreGames");
    }
}

void ActivityBase::onBackKey(int code) {
    if (code != eng::kKeyBack || backPressed) return;
    // Further presses are dropped until the action below clears the flag 1 s later. completed_ is
    // not consulted, so the key works after completion as well.
    backPressed = true;
    eng::playSound("m_click.mp3");
    cleanupTree();
    privateMessage("showSlot1");
    flow::toHome();
    runAction(eng::sequence(eng::delay(1.0), eng::callFunc([this] { backPressed = false; })));
}
