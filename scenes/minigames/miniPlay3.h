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
class Sprite;
} // namespace eng

// The 30-second tools game: four boxes of tool kinds, two on each side, and a column
// of ten tools in the middle. The lowest tool is swiped from the stage selector to the
// side of its box: a right swipe flies it in for 2 points and the column moves down,
// a wrong one makes it blink. At the end the score goes to the pending coins and,
// when it beats the best, becomes the new best.
class miniPlay3 : public eng::Layer {
  public:
    static constexpr int kBoxes = 4;
    static constexpr int kTools = 10;
    static constexpr int kKinds = 8;

    // The game-over board's done button: a picture whose whole box takes the touch.
    static constexpr const char* kDoneButton = "miniGames/mg_done_button.png";

    static std::unique_ptr<eng::Scene> createScene();
    miniPlay3();
    bool init() override;

    // Gives the four boxes four different kinds out of eight.
    void toolSlector();
    void eventHandler(eng::Node* sender);

  private:
    bool onTouchBegan(eng::Vec2 point);
    void onTouchMoved(eng::Vec2 point);
    void onTouchEnded(eng::Vec2 point);
    // The judgement's call-backs, run on the current tool.
    void fly();
    void recycle();
    void release();
    void tick();
    void gameOver();
    void leave();

    eng::Sprite* currentTool() const { return tools_[static_cast<std::size_t>(columnOrder_[0])]; }
    static bool on(eng::Sprite* sprite, eng::Vec2 point);
    static std::string toolPicture(std::int32_t kind);
    static std::string boxPicture(std::int32_t kind);
    std::int32_t randomBits(std::uint32_t mask);

    eng::MenuItem* homeBtn_ = nullptr;
    eng::Label* bestLabel_ = nullptr;
    eng::Label* scoreLabel_ = nullptr;
    eng::Label* timerLabel_ = nullptr;
    eng::Sprite* upperBoard_ = nullptr;

    std::array<eng::Sprite*, kBoxes> boxes_{};
    std::array<eng::Sprite*, kTools> tools_{};

    eng::Sprite* stageSelector_ = nullptr;
    eng::Sprite* leftZone_ = nullptr;
    eng::Sprite* rightZone_ = nullptr;
    eng::Sprite* gameOverBg_ = nullptr;
    eng::Sprite* doneBtn_ = nullptr;

    // Boxes 0 and 2 stand on the left, 1 and 3 on the right; 2 and 3 are the upper ones.
    std::array<eng::Vec2, kBoxes> boxPoints_{{{140, 298}, {500, 298}, {140, 478}, {500, 478}}};
    // Slot 0 is the current tool; slots 6 to 9 wait above the screen.
    std::array<eng::Vec2, kTools> columnPoints_{};

    std::array<std::uint8_t, kKinds> kindUsed_{};
    // Entry k: the tool sprite standing in slot k.
    std::array<std::int32_t, kTools> columnOrder_{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::array<std::int32_t, kBoxes> boxKind_{-1, -1, -1, -1};
    std::int32_t dragFlag_ = 0;
    std::int32_t score_ = 0;
    std::int32_t timeLeft_ = 30;
    std::int32_t bestScore_ = 0;
    std::uint8_t failPlayed_ = 0;
    std::uint8_t decided_ = 0;
    // The player left with the home or done button: nothing more is judged or paid.
    bool leaving_ = false;
};
