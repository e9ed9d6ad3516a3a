#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

#include <memory>

namespace eng {
class Label;
class MenuItem;
class Node;
class Sprite;
} // namespace eng

// The menu of the two mini-games, pushed over an activity: the tools game, the fish
// game, or the cross back to the activity. It shows the coins the games have won that
// the activity has not collected yet. The back key does nothing here.
class miniSelection : public eng::Layer {
  public:
    // Also starts the mini-game music.
    static std::unique_ptr<eng::Scene> createScene();
    bool init() override;

    void eventHandler(eng::Node* sender);

  private:
    eng::Sprite* coinBar_ = nullptr;
    eng::Sprite* coinIcon_ = nullptr;
    eng::Label* coinLabel_ = nullptr;

    eng::MenuItem* toolsBtn_ = nullptr;
    eng::MenuItem* fishBtn_ = nullptr;
    eng::MenuItem* closeBtn_ = nullptr;

    eng::Vec2 titlePoint_{320, 748};
    eng::Vec2 toolsPoint_{480, 448};
    eng::Vec2 fishPoint_{320, 198};
};
