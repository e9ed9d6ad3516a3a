#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

#include <array>
#include <cstdint>
#include <memory>

namespace eng {
class Label;
class MenuItem;
class Node;
class ParticleSystem;
class Settings;
class Sprite;
} // namespace eng

// The seven-step bonus calendar: collect the coins of the next step once, see it
// ticked, and go on to the choice of a girl.
class Scene_DailyBonus : public eng::Layer {
  public:
    static std::unique_ptr<eng::Scene> createScene();
    bool init() override;

    void menuCloseCallback(eng::Node* sender);

  private:
    void onKeyReleased(int keyCode);
    // The steps already collected, 0 to 6, read from "DAY".
    static std::int32_t soundDayIndex(eng::Settings& settings);

    std::uint8_t leaving_ = 0;
    std::uint8_t collected_ = 0;

    eng::Sprite* background_ = nullptr;
    eng::MenuItem* collectBtn_ = nullptr;

    std::array<eng::Sprite*, 7> days_{};
    std::array<eng::Sprite*, 7> ticks_{};
    std::array<eng::Vec2, 7> dayPoints_{
        {{180, 718}, {320, 718}, {460, 718}, {180, 508}, {320, 508}, {460, 508}, {320, 308}}};
    // Step 1 welcomes a new player with far more than the rest.
    std::array<std::int32_t, 7> rewards_{7000, 150, 200, 250, 300, 350, 400};
    std::int32_t dayIndex_ = 0; // steps already collected, 0 to 6

    eng::Sprite* coinBar_ = nullptr;
    eng::Sprite* coinIcon_ = nullptr;
    eng::ParticleSystem* coinParticles_ = nullptr;
    eng::Label* coinLabel_ = nullptr;

    std::int32_t coinBalance_ = 0;
    eng::Vec2 coinBarPoint_{320, 978};
};
