#pragma once

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "scenes/activities/ActivityBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Node;
class ParticleSystem;
class Sprite;
} // namespace eng

// Girl 2: a guided treatment in eleven steps. One tool at a time stands on the table;
// the player takes it and, for most tools, works it over the girl's face until the
// step is done. The tool goes back, leaves, the next one comes, and most steps pay
// coins. After the cream a next button opens the completion popup.
//
// Scene_Spa.cpp builds the scene, picks tools up and hands each finished step on to
// the next; Scene_SpaTools.cpp works the tool in hand, runs the tools that work by
// themselves and takes a tool back when the finger lifts early.
class Scene_Spa : public ActivityBase {
  public:
    Scene_Spa();
    static std::unique_ptr<eng::Scene> createScene();
    // Every picture it can show, what shows from the start first.
    static std::vector<std::string> pictures();
    bool init() override;

    void menuCloseCallback(eng::Node* sender);
    // The tool of the step and where it works; the next button at the end (Scene_SpaHint.cpp).
    std::optional<HintMove> hintMove() const override;

    // The tools worked from the finger: each is drawn at the finger + `drawn` and works
    // at the finger + `tip`, its working end (the pack checker tests every end against
    // the picture's pixels, so the two stay one table).
    enum class Tool { Soap, Shower, Dryer, Pin, Bud, Tweezer, Brush, Slice };
    struct WorkingEnd {
        Tool tool;
        const char* picture; // as the tool is held
        const char* step;    // what the player does with it
        eng::Vec2 drawn;
        eng::Vec2 tip;
    };
    static const std::array<WorkingEnd, 8>& workingEnds();
    static const WorkingEnd& workingEnd(Tool tool);

  protected:
    void onTouchBegan(eng::Vec2 p) override;
    void onTouchMoved(eng::Vec2 p) override;
    void onTouchEnded(eng::Vec2 p) override;

  private:
    // Everything on screen, back to front as the treatment needs it.
    void buildScene();

    // Picking up (Scene_Spa.cpp): the tool under p, if it may be taken now.
    bool take(eng::Node* tool, eng::Vec2 p, bool ready);
    void shampooSwept();

    // Hand-offs when a finished tool is back.
    void soapBack();
    void showerWashed();
    void dryerRunEnded();
    void pinRunEnded();
    void budBack();
    void tweezerBack();
    void brushBack();
    void sliceLaid(int slice);
    void rinseBack();
    void creamApplied();

    // Working the tool in hand (Scene_SpaTools.cpp).
    void soap(eng::Vec2 p);
    void wash(eng::Vec2 p);
    void dry(eng::Vec2 p);
    void pin(eng::Vec2 p);
    void wipe(eng::Vec2 p);
    void pluck(eng::Vec2 p);
    void brush(eng::Vec2 p);
    void carrySlice(eng::Vec2 p);
    void rinse(eng::Vec2 p);
    void hairGone(int hair);
    void popSpot(int stop);
    void runsByItself();
    void rub(int every, const char* sound);
    // A dragged step is done: the tool goes home in 1 s, then `handOff`; the step pays.
    void finishDragged(eng::Node* tool, eng::Vec2 home, std::function<void()> handOff, std::int32_t coins);
    // The finger lifted early: the tool goes home in 1 s, then `arrived` frees the hands.
    void release(eng::Node* tool, eng::Vec2 home, std::function<void()> arrived);

    // Small motions shared by the steps.
    void wiggle(eng::Node* node);
    void sparkle();
    void later(double seconds, std::function<void()> fn);
    static void moveThen(eng::Node* node, double seconds, eng::Vec2 to, std::function<void()> fn);

    // Where tools rest on the table, and below the screen where they wait or leave to.
    static constexpr eng::Vec2 kLeftHome{170, 198};
    static constexpr eng::Vec2 kRightHome{470, 198};
    static constexpr eng::Vec2 kRightRaised{470, 248};
    static constexpr eng::Vec2 kTweezerHome{320, 248};
    static constexpr eng::Vec2 kLeftGone{170, -252};
    static constexpr eng::Vec2 kRightGone{470, -252};

    // A tool in the hand or moving on its own; every pick-up needs it false.
    bool toolBusy = false;
    // A tool working or travelling by itself (dryer, pin, tweezer on its way back, a
    // slice in flight): the shampoo's sweeps leave toolBusy alone meanwhile, so that
    // tool cannot be taken again halfway and its step cannot run or pay twice.
    bool toolRunning = false;

    bool shampooTaken = false, shampooDone = false;
    bool soapHeld = false, soapDone = false;
    bool showerHeld = false, showerDone = false;
    bool dryerHeld = false, dryerDone = false;
    bool dryerFinished = false;
    bool pinHeld = false, pinDone = false;
    bool budHeld = false, budDone = false;
    bool tweezerHeld = false, tweezerDone = false;
    std::array<bool, 3> hairPlucked{};
    bool brushHeld = false, brushDone = false;
    bool sliceHeld = false;
    std::array<bool, 2> slicePlaced{};
    bool slicesDone = false;
    bool rinseHeld = false, rinseDone = false;
    bool creamTaken = false;
    std::array<bool, 4> spotCleaned{};

    std::int32_t foamAlpha = 0;
    std::int32_t washFoamAlpha = 255;
    std::int32_t dropsAlpha = 0;
    std::int32_t maskAlpha = 0;
    std::int32_t rinseAlpha = 255;
    std::array<std::int32_t, 4> spotAlpha{255, 255, 255, 255};
    std::int32_t soundTick = 0;
    int activeIndex = 0;

    eng::Rect faceRect;
    std::array<eng::Rect, 4> spotRect{};
    std::array<eng::Rect, 3> hairRect{};

    eng::Sprite* eyes_ = nullptr;
    eng::Sprite* mask_ = nullptr;
    eng::Sprite* drops_ = nullptr;
    eng::Sprite* faceFoam_ = nullptr;
    eng::Sprite* redDots_ = nullptr;
    std::array<eng::Sprite*, 4> spots_{};
    std::array<eng::Sprite*, 3> hairs_{};

    eng::Sprite* shampoo_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::Sprite* soap_ = nullptr;
    // The soap's one attention pulse: every sweep gives it again, and it must not pile up.
    std::shared_ptr<bool> soapPulse_;
    eng::Sprite* shower_ = nullptr;
    eng::Sprite* dryer_ = nullptr;
    eng::Sprite* pin_ = nullptr;
    eng::Sprite* bud_ = nullptr;
    eng::Sprite* tweezer_ = nullptr;
    eng::Sprite* scrub_ = nullptr;
    eng::Sprite* brush_ = nullptr;
    eng::Sprite* bowl_ = nullptr;
    std::array<eng::Sprite*, 2> slices_{};
    eng::Sprite* cream_ = nullptr;
    eng::Sprite* creamDab_ = nullptr;

    eng::ParticleSystem* warmAir_ = nullptr;
    eng::ParticleSystem* spray_ = nullptr;
    eng::ParticleSystem* sparkle_ = nullptr;
};
