#pragma once

#include "engine/Layer.h"
#include "engine/Scene.h"

#include <array>
#include <cstdint>
#include <memory>

namespace eng {
class Menu;
class MenuItem;
class Node;
class Sprite;
} // namespace eng

// The title screen: music, the pictures sliding in, play / rate / more games /
// privacy, and the exit dialog on the back key.
class Scene_Home : public eng::Layer {
  public:
    static std::unique_ptr<eng::Scene> createScene();
    bool init() override;

    void eventHandler(eng::Node* sender);
    void backMenuCallback(eng::Node* sender);

  private:
    void buildExitDialog();
    void showExitDialog(bool show);
    void onKeyReleased(int keyCode);
    bool bonusDue() const;

    eng::MenuItem* playBtn_ = nullptr;
    eng::MenuItem* moreGamesBtn_ = nullptr;
    eng::MenuItem* privacyBtn_ = nullptr;
    eng::MenuItem* rateBtn_ = nullptr;

    eng::Menu* exitMenu_ = nullptr;
    eng::MenuItem* yesBtn_ = nullptr;
    eng::MenuItem* noBtn_ = nullptr;
    std::array<eng::MenuItem*, 4> iconBtns_{};
    eng::Sprite* exitPanel_ = nullptr;
    eng::Sprite* exitDim_ = nullptr;

    bool dialogOpen_ = false;
    bool backBusy_ = false;

    eng::Sprite* carousel_ = nullptr;
    eng::Sprite* girl_ = nullptr;

    std::int32_t bonusCount_ = 0; // "DBCOUNT"
    std::int32_t bonusStep_ = 0;  // "ARRVAL"
    // Plays since the last bonus at which the next bonus step is offered.
    std::array<std::int32_t, 7> bonusThreshold_{0, 3, 4, 5, 6, 7, 8};
};
