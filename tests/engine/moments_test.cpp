/*
 * Steps the whole engine through frames at four frame rates and checks that actions, timers,
 * touches and particle emitters keep to their due moment, not to the frame grid. The cases restart
 * the engine for each rate, set up work on a new scene, step the director past the last due moment
 * and compare the recorded times, order or counts. Callbacks write into locals by reference, so
 * those must outlive the stepping.
 */
#include "EngineFixture.h"

#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"

#include <string>
#include <vector>

using namespace eng;
using enginetest::EngineFixture;
using enginetest::joined;

namespace {

// Whatever the frame rate, each event has one moment: a touch that of its frame, a
// call-back or timer its own. These cases run at coarse and fine frame rates.
constexpr int kRates[] = {10, 30, 60, 240};

class MomentsTest : public EngineFixture {
  protected:
    // Steps whole frames, so it can stop late: runTo(0.31, 10) ends at 0.4. The 1e-9 absorbs
    // rounding in the summed steps, which could otherwise cost one more frame.
    void runTo(double seconds, int fps) {
        while (director().time() < seconds - 1e-9) director().step(1.0 / fps);
    }
    // The frame in which something due at `due` happened must be the one crossing it.
    static void expectFrameOf(double seen, double due, int fps) {
        // The window is one frame long and open at its end: at 10 fps, something due at 0.99 may
        // be seen at 1.0 but not at 1.1.
        EXPECT_GE(seen, due - 1e-9) << "came before its moment";
        EXPECT_LT(seen, due + 1.0 / fps - 1e-9) << "came a frame late";
    }
};

TEST_F(MomentsTest, WhatATouchStartsCountsFromTheTouchFrame) {
    for (int fps : kRates) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        restartEngine();
        Scene* scene = runScene();
        double touched = -1, called = -1, timed = -1;
        TouchListener l;
        l.began = [&](Vec2) {
            touched = director().time();
            scene->runAction(sequence(delay(1.0), callFunc([&] { called = director().time(); })));
            scene->schedule(
                [&](double) {
                    if (timed < 0) timed = director().time();
                },
                0.5, "half");
            return true;
        };
        input().addTouchListener(scene, std::move(l));
        runTo(0.31, fps);
        director().queueTouch(TouchPhase::Began, {1, 1});
        runTo(3, fps);
        ASSERT_GE(touched, 0);
        expectFrameOf(called, touched + 1.0, fps);
        expectFrameOf(timed, touched + 0.5, fps);
    }
}

TEST_F(MomentsTest, TimerStartedByACallBackGetsTheRestOfTheFrame) {
    for (int fps : kRates) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        restartEngine();
        Scene* scene = runScene();
        std::vector<double> fired;
        // At 10 fps the call-back is due inside the frame from 0.4 to 0.5. The timer has to count
        // from 0.49: counted from the frame's start, it would fire at 0.9, before its moment of
        // 0.99.
        scene->runAction(sequence(delay(0.49), callFunc([&] {
                                      scene->schedule([&](double) { fired.push_back(director().time()); },
                                                      0.5, "t");
                                  })));
        runTo(2.0, fps);
        ASSERT_GE(fired.size(), 2u);
        expectFrameOf(fired[0], 0.99, fps);
        expectFrameOf(fired[1], 1.49, fps);
    }
}

TEST_F(MomentsTest, WhatIsDueEarlierRunsFirstWhoeverAddedIt) {
    for (int fps : kRates) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        restartEngine();
        Scene* scene = runScene();
        Node* other = scene->addChild(std::make_unique<Node>());
        std::vector<std::string> log;
        auto note = [&](const char* what) { return callFunc([&log, what] { log.push_back(what); }); };
        // Added latest-due first, and the timer before the actions.
        scene->schedule(
            [&](double) {
                // At 10 fps everything due from 0.29 to 0.295 falls in the frame from 0.2 to 0.3,
                // so going by frame alone could not give the expected order.
                log.push_back("timer 0.295");
                scene->unschedule("t");
            },
            0.295, "t");
        scene->runAction(sequence(delay(0.30), note("0.30")));
        other->runAction(sequence(delay(0.29), note("0.29")));
        // A chain: what a call-back starts takes its turn among the others by moment.
        other->runAction(sequence(
            delay(0.1), callFunc([&] { other->runAction(sequence(delay(0.19), note("chain 0.29+"))); })));
        scene->runAction(sequence(delay(0.292), note("0.292")));
        runTo(1, fps);
        EXPECT_EQ(joined(log), "0.29, chain 0.29+, 0.292, timer 0.295, 0.30");
    }
}

TEST_F(MomentsTest, ParticlesStartAndStopAtTheCallBacksMoment) {
    ParticleConfig burst;
    burst.maxParticles = 1000;
    burst.emissionRate = 600;
    burst.duration = 0.5;
    // Outlives the 3 s run, so the live count equals the births: 600 a second for 0.5 s give 300.
    burst.life = 10;
    ParticleConfig stream = burst;
    stream.emissionRate = 100;
    stream.duration = -1;
    std::vector<std::uint32_t> gameDraws;
    for (int fps : kRates) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        restartEngine();
        Scene* scene = runScene();
        auto* b = scene->addChild(std::make_unique<ParticleSystem>(burst));
        auto* s = scene->addChild(std::make_unique<ParticleSystem>(stream));
        b->stop();
        s->stop();
        // The second delay counts from the first call-back's moment, so the stream runs from 0.505
        // to 1.2605: 75.55 intervals, 75 births. Measured between frame ends at 10 fps, 0.6 to
        // 1.3, it would give 70.
        scene->runAction(sequence(delay(0.505), callFunc([&] {
                                      b->reset();
                                      s->reset();
                                  }),
                                  delay(0.7555), callFunc([&] { s->stop(); })));
        runTo(3, fps);
        EXPECT_EQ(b->liveParticles(), 300u);
        EXPECT_EQ(s->liveParticles(), 75u);
        // The bursts drew from streams of their own: the game's next draw is the same.
        gameDraws.push_back(engine_->random().next32());
    }
    for (std::uint32_t d : gameDraws) EXPECT_EQ(d, gameDraws.front());
}

} // namespace
