#pragma once

#include "engine/Layer.h"
#include "engine/Scene.h"

#include <memory>

// Behind the video button of an activity's store: asks for an advertisement, leaves
// 5000 pending coins for the activity below and goes back to it half a second later.
// Nothing of its own is drawn; the advertisement covers the screen.
class Reward_Video : public eng::Layer {
  public:
    static std::unique_ptr<eng::Scene> createScene();
    bool init() override;
};
