#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "scenes/minigames/FishHitBoxes.h"
#include "scenes/minigames/FishPaths.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class Label;
class MenuItem;
class Node;
class ParticleSystem;
class Sprite;
} // namespace eng

// The 59-second fish game: the player steers a fish to the food that shows up one
// piece at a time, growing a little with each; four other fish swim across, and
// touching one ends the game. At the end the fish sinks and a board shows the score
// and the coins won (one per food), which go to the pending coins.
class miniPlay7 : public eng::Layer {
  public:
    // Starts no music: the menu's keeps playing.
    static std::unique_ptr<eng::Scene> createScene();
    bool init() override;

    void MenuCloseCallback(eng::Node* sender);
    void fishMove(double dt);
    void foodSelect();
    void totalTime();

  private:
    void buildBoard();
    void buildCounters();
    void showFirstFood();
    void lifetimeTick();
    void respawn();
    // The watcher: how long until the player's box next meets another fish's or a
    // food's, and what happens when it does.
    double lookAhead();
    void meet();
    // Every fish where it is at this moment, however far the clock has moved it yet.
    void stopFish();
    void bite(int food);
    void swallow();
    void turn(int fish);
    void endGame();
    void sink();
    void showResult();
    void onTouchMoved(eng::Vec2 point);
    void countdownTick();
    // A random spot for a food.
    eng::Vec2 foodPoint();
    // Shows a food growing and spinning in.
    static void popIn(eng::Sprite* food);

    eng::Sprite* background_ = nullptr;
    std::array<eng::Sprite*, 4> otherFish_{};
    eng::Sprite* player_ = nullptr;
    std::array<eng::Sprite*, 3> food_{};

    std::array<eng::Rect, 4> otherFishRect_{};
    eng::Rect playerRect_;
    std::array<eng::Rect, 3> foodRect_{};
    // The other fish (0 to 3) and the player's (4) as the watcher last saw them: where
    // they were and how fast they swim, and the seconds since; what it saw coming (a
    // fish, else a food).
    std::array<fishpath::Course, 5> courses_{};
    std::array<eng::Vec2, 5> seenAt_{};
    double sinceSeen_ = 0;
    int meetingFish_ = -1;
    int meetingFood_ = -1;

    std::array<eng::Vec2, 4> startPoints_{{{-380, 368}, {1020, 548}, {1020, 728}, {1020, 728}}};
    std::array<eng::Sprite*, 2> counterIcons_{};
    std::array<eng::Vec2, 2> counterPoints_{{{540, 1018}, {540, 948}}};
    std::array<std::int32_t, 4> restSeconds_{};
    std::array<std::int32_t, 5> respawnDelays_{3, 4, 3, 1, 5};
    std::array<std::int32_t, 5> swimDurations_{7, 6, 8, 5, 9};
    fishbox::Adjust playerAdjust_;

    eng::Sprite* board_ = nullptr;
    eng::Label* scoreLabel_ = nullptr;
    eng::Label* coinsLabel_ = nullptr;
    std::int32_t scoreShown_ = 0;
    std::int32_t foodLife_ = 15;
    bool lifeRepeaterOn_ = false;
    std::array<eng::Vec2, 2> boardLabelPoints_{{{180, 273}, {180, 163}}};

    std::int32_t heightRange_ = 946;
    std::int32_t swimHeight_ = 0;
    std::array<bool, 4> fishBusy_{};

    eng::MenuItem* doneButton_ = nullptr;
    std::int32_t lastTouchX_ = 0;
    std::int32_t currentFood_ = 0;

    float fishScale_ = 0.7f;
    // Set while a bite is swallowed, and for good once the game has ended.
    bool locked_ = false;
    // Only the first move of a touch steers.
    bool moved_ = false;

    // One per other fish (0 to 3), then the player's (4).
    std::array<eng::ParticleSystem*, 5> bubbles_{};

    eng::Label* eatenLabel_ = nullptr;
    eng::Label* secondsLabel_ = nullptr;
    std::int32_t eaten_ = 0;
    std::int32_t secondsLeft_ = 60;
    std::string font_ = "f_MarkerFelt.ttf";

    eng::MenuItem* homeButton_ = nullptr;
    bool gameEnded_ = false;
};
