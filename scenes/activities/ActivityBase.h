#pragma once

#include "app/SceneFlow.h"
#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "scenes/overlay/HintMove.h"

#include <optional>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Label;
class Node;
class Settings;
class ParticleSystem;
class Sprite;
} // namespace eng

// What all four activities share: the coin counter with its flying coin, the next
// button, the completion popup and its five buttons, the final particles and the
// back key. Each activity builds these pieces in its own order with its own values.
// Once the next button has been pressed the activity is completed: from then on only
// the popup's buttons and the back key act, whatever else is still under way.
class ActivityBase : public eng::Layer {
  public:
    // The five completion-popup buttons: home, play again, next scene, rate us, more games.
    void levelComplete(eng::Node* sender);
    // Every picture these pieces can show, for the loading scene to get ready.
    static void addBasePictures(std::vector<std::string>& out);
    // The next move, for the hint (HintHand); none while one is under way or a popup waits.
    virtual std::optional<HintMove> hintMove() const { return std::nullopt; }
    // For the picture of the look (LookPicture): the completion popup, and everything of
    // the frame around the girl (buttons, counters, popups, their particles).
    const eng::Node* completionPopup() const;
    virtual void frameNodes(std::vector<eng::Node*>& out) const;

  protected:
    ActivityBase(flow::Factory playAgain, bool countsTowardBonus);
    eng::Settings& settings() const;

    // The scene's touch handlers below, with every touch claimed; none reach them once completed.
    void listenForContentTouches();
    virtual void onTouchBegan(eng::Vec2) {}
    virtual void onTouchMoved(eng::Vec2) {}
    virtual void onTouchEnded(eng::Vec2) {}

    // The spa asks for an advertisement after the play-again and the next buttons are made.
    void buildCompletionPopup(bool askForAds);
    // Hidden until the content shows it; `sway` runs on it for the scene's life.
    void buildNextButton(eng::Vec2 at, float scale, int menuZ, eng::ActionPtr sway,
                         eng::MenuItem::Callback pressed);
    // The flying coin, the counter icon at (320, 998) and the counter label beside it.
    void buildCounter(int coinZ, int iconZ, eng::Vec2 labelOffset);
    void buildFinalParticles(int z);
    void listenForBackKey();

    // Adds `amount` (negative: takes it) to the balance: the coin flies from where it
    // stands, the counter follows, "coin" is stored and read back.
    void payCoins(std::int32_t amount);
    // The next button was pressed: the popup comes in and the activity counts once.
    void complete();
    virtual void onCompleted() {}
    bool completed() const { return completed_; }

    eng::MenuItem* nextButton() const { return nextButton_; }
    eng::Sprite* flyingCoin() const { return flyingCoin_; }
    eng::Label* counterLabel() const { return counterLabel_; }

    std::int32_t coinCount = 0;
    bool backPressed = false;

  private:
    void onBackKey(int code);

    flow::Factory playAgain_;
    bool countsTowardBonus_;
    bool completed_ = false;

    eng::Sprite* completePopup_ = nullptr;
    eng::MenuItem* homeButton_ = nullptr;
    eng::MenuItem* rateButton_ = nullptr;
    eng::MenuItem* againButton_ = nullptr;
    eng::MenuItem* nextSceneButton_ = nullptr;
    eng::MenuItem* moreGamesButton_ = nullptr;
    eng::MenuItem* nextButton_ = nullptr;
    eng::Sprite* flyingCoin_ = nullptr;
    eng::Sprite* counterIcon_ = nullptr;
    eng::Label* counterLabel_ = nullptr;
    eng::ParticleSystem* finalParticles_ = nullptr;
};
