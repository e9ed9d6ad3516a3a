/*
 * Drives a GameLoop with a clock made of plain numbers and checks how real time turns into
 * director steps and how queued input is handed to those steps. A typical test queues input, moves
 * the clock on through frameAfter, then compares the steps returned, the director's own frames and
 * time, and the log a listener on the scene writes. A loop's first frame only starts its clock and
 * is expected to run no step. Unless a test sets another length, a step is 1/60 s.
 */
#include "EngineFixture.h"

#include "engine/GameLoop.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace eng;
using enginetest::EngineFixture;
using enginetest::joined;
using enginetest::NamedScene;

namespace {

class GameLoopTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene("A");
        listenOnNode(scene_, "A", log_);
        scene_->setContentSize({640, 1096});
    }
    // A frame `dt` seconds after the last on a clock that starts at 1000 s.
    int frameAfter(GameLoop& loop, double dt) {
        // started_ goes with the loop in use, not with the clock: a test that drives a second loop
        // has to clear it, or that loop's first timed frame is spent on starting its clock.
        if (!started_) {
            loop.runFrame(now_);
            started_ = true;
        }
        now_ += dt;
        return loop.runFrame(now_);
    }
    NamedScene* scene_ = nullptr;
    std::vector<std::string> log_;
    double now_ = 1000;
    bool started_ = false;
};

TEST_F(GameLoopTest, RealTimeBecomesWholeStepsWithTheRestCarried) {
    struct Case {
        const char* name;
        std::vector<double> frames; // real seconds of each frame
        std::uint64_t steps;        // steps run over them all
    };
    // The expected count is the total time over the step: 30 frames of 1/30 s make 1 s, so 60
    // steps, and 10 frames of 0.005 s make 0.05 s, so 3. The 10 s stall is cut to 0.25 s, which is
    // 15 steps.
    const Case cases[] = {
        {"exactly one step a frame", std::vector<double>(600, 1.0 / 60), 600},
        {"a jittery display near 60 Hz", {0.0166, 0.0168, 0.0165, 0.0169, 0.0166, 0.0167}, 6},
        {"a 144 Hz display", std::vector<double>(144, 1.0 / 144), 60},
        {"a 30 Hz display", std::vector<double>(30, 1.0 / 30), 60},
        {"frames shorter than a step add up", std::vector<double>(10, 0.005), 3},
        {"a long stall runs a quarter second only", {10.0}, 15},
        {"a clock that goes back owes nothing", {-1.0, 1.0 / 60}, 1},
    };
    for (const Case& c : cases) {
        restartEngine(); // a fresh scene A, as in SetUp
        started_ = false;
        GameLoop loop(director());
        for (double dt : c.frames) frameAfter(loop, dt);
        EXPECT_EQ(director().frames(), c.steps) << c.name;
        EXPECT_NEAR(director().time(), c.steps / 60.0, 1e-9) << c.name;
    }
}

TEST_F(GameLoopTest, AWindowLoopStepsAtTheIntervalTheLaunchSet) {
    // The window and the browser name no step: the director's animation interval is theirs.
    director().setAnimationInterval(1.0 / 30);
    // The interval is set before the loop is built. Sixty frames of 1/60 s are one second, so 30
    // steps of 1/30 s.
    GameLoop loop(director());
    EXPECT_DOUBLE_EQ(loop.stepSeconds(), 1.0 / 30);
    for (int i = 0; i < 60; ++i) frameAfter(loop, 1.0 / 60);
    EXPECT_EQ(director().frames(), 30u);
    EXPECT_NEAR(director().time(), 1.0, 1e-9);
    // A step named by the backend (a script's --fps) wins over it.
    GameLoop scripted(director(), 1.0 / 240);
    EXPECT_DOUBLE_EQ(scripted.stepSeconds(), 1.0 / 240);
}

TEST_F(GameLoopTest, InputGoesInOneItemAStepInOrderAndMovesCollapse) {
    GameLoop loop(director());
    std::vector<std::pair<std::uint64_t, TouchPhase>> seen;
    // The frame handed to the observer is the count before the step that takes the input, hence 0,
    // 1 and 2 below.
    loop.setDeliveryObserver([&](std::uint64_t frame, const InputEvent& in) {
        seen.push_back({frame, in.phase});
    });
    loop.touch(TouchPhase::Began, {10, 10});
    loop.touch(TouchPhase::Moved, {20, 10});
    loop.touch(TouchPhase::Moved, {30, 10});
    loop.touch(TouchPhase::Ended, {30, 10});
    // One long frame of three steps takes all three remaining inputs, one a step.
    EXPECT_EQ(frameAfter(loop, 0), 0); // the first frame starts the clock
    EXPECT_EQ(frameAfter(loop, 3.0 / 60), 3);
    EXPECT_FALSE(loop.inputWaiting());
    EXPECT_EQ(joined(log_), "A began, A moved, A ended");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(std::uint64_t{0}, TouchPhase::Began));
    EXPECT_EQ(seen[1], std::make_pair(std::uint64_t{1}, TouchPhase::Moved));
    EXPECT_EQ(seen[2], std::make_pair(std::uint64_t{2}, TouchPhase::Ended));
}

TEST_F(GameLoopTest, AFrameTooShortForAStepKeepsItsInputForTheNext) {
    GameLoop loop(director());
    loop.touch(TouchPhase::Began, {10, 10});
    EXPECT_EQ(frameAfter(loop, 0.004), 0);
    EXPECT_TRUE(loop.inputWaiting());
    EXPECT_EQ(joined(log_), "");
    // 0.004 s of a 1/60 s step have passed, so about 0.0127 s remain. The next 0.013 s bring the
    // sum to 0.017 s and the step runs, taking the input with it.
    EXPECT_NEAR(loop.untilNextStep(now_), 1.0 / 60 - 0.004, 1e-9);
    EXPECT_EQ(frameAfter(loop, 0.013), 1);
    EXPECT_EQ(joined(log_), "A began");
}

TEST_F(GameLoopTest, MovesOfAnotherFingerAreNotMergedIntoThisOne) {
    GameLoop loop(director());
    std::vector<int> fingers;
    loop.setDeliveryObserver([&](std::uint64_t, const InputEvent& in) { fingers.push_back(in.finger); });
    loop.touch(TouchPhase::Moved, {1, 1}, 3);
    loop.touch(TouchPhase::Moved, {2, 2}, 5);
    loop.touch(TouchPhase::Moved, {3, 3}, 5);
    loop.keyReleased(kKeyBack);
    loop.touch(TouchPhase::Moved, {4, 4}, 5);
    // Even cut to 15 steps, this frame has room for four inputs at one a step. Finger 5's two
    // neighbouring moves become one; the key release, reported as finger 0, stands before its last
    // move, so that one stays separate.
    frameAfter(loop, 1.0);
    EXPECT_EQ(fingers, (std::vector<int>{3, 5, 0, 5}));
}

TEST_F(GameLoopTest, TheBackgroundRunsNoStepAndCarriesNoTime) {
    GameLoop loop(director());
    frameAfter(loop, 0.01);
    director().stopAnimation();
    loop.touch(TouchPhase::Began, {10, 10});
    EXPECT_EQ(frameAfter(loop, 5.0), 0);
    EXPECT_EQ(director().frames(), 0u);
    EXPECT_TRUE(loop.inputWaiting());
    director().startAnimation();
    // Neither the background nor what was carried before it counts: 0.01 s is not a step.
    EXPECT_EQ(frameAfter(loop, 0.01), 0);
    // Only time since the resume counts: 0.01 + 0.007 = 0.017 s, just over a step. Had the first
    // 0.01 s been carried over, the frame before this one would have reached 0.02 s and stepped
    // already.
    EXPECT_EQ(frameAfter(loop, 0.007), 1);
    EXPECT_EQ(joined(log_), "A began");
}

TEST_F(GameLoopTest, AStepIsOneFrameOfItsOwnLengthAndTheDrawingListIsBuilt) {
    GameLoop loop(director(), 1.0 / 240);
    DrawList list;
    list.fadeBlack = 0.5f; // stale
    // Called directly, step needs no running clock: it advances the director by the 1/240 s given
    // to the loop.
    loop.step(&list);
    EXPECT_EQ(director().frames(), 1u);
    EXPECT_DOUBLE_EQ(director().time(), 1.0 / 240);
    EXPECT_EQ(list.fadeBlack, 0.0f);
    director().end();
    // Once the director has ended, a step changes nothing and the frame count stays at 1.
    loop.step(&list);
    EXPECT_EQ(loop.runFrame(now_ + 1.0, &list), 0);
    EXPECT_EQ(director().frames(), 1u);
}

} // namespace
