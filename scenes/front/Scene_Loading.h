#pragma once

#include "engine/Layer.h"
#include "engine/Scene.h"

#include <cstdint>
#include <memory>

namespace eng {
class ProgressBar;
class Sprite;
} // namespace eng

// The loading bar between the choice of a girl and her activity: 7 s of a blinking
// background and a bar that fills in steps of 10 %, then the activity opens.
class Scene_Loading : public eng::Layer {
  public:
    static std::unique_ptr<eng::Scene> createScene();
    bool init() override;

  private:
    void step();
    void openActivity();

    eng::Sprite* background_ = nullptr;
    eng::ProgressBar* bar_ = nullptr;
    std::int32_t stepCount_ = 0; // the bar's percentage
};
