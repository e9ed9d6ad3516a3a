#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

#include <array>
#include <cstdint>
#include <memory>

namespace eng {
class ParticleSystem;
class Sprite;
} // namespace eng

// The four girls pop in one after another; touching one picks her activity.
class Scene_Selection : public eng::Layer {
  public:
    static std::unique_ptr<eng::Scene> createScene();
    bool init() override;

  private:
    bool onTouchBegan(eng::Vec2 point);
    void onKeyReleased(int keyCode);
    void reveal();
    void showNames();

    std::array<eng::Sprite*, 4> girls_{};
    std::array<eng::Sprite*, 4> names_{};
    // Girl 0 dress-up, 1 make-up, 2 spa, 3 photo.
    std::array<eng::Vec2, 4> girlPoints_{{{195, 448}, {490, 648}, {490, 198}, {200, 898}}};
    std::array<eng::Rect, 4> hitBoxes_{};
    std::int32_t revealed_ = -1;
    bool chosen_ = false;
    bool backBusy_ = false;
    eng::ParticleSystem* particles_ = nullptr;
};
