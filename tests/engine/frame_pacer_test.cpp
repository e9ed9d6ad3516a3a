// The window loop's pacing on a fake clock: game time follows real time, the loop
// sleeps between steps when nothing else holds it back, and a vsync present of any
// rate is not made to miss its refresh.

#include "engine/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kStep = 1.0 / 60;

struct Display {
    std::string name;
    double refresh; // Hz; 0: the present returns at once (no vsync)
};

struct Pacing {
    int steps = 0;
    int draws = 0;
    double slept = 0;
};

// The window loop over `seconds` of real time: read events, run the steps due, draw
// when one ran (a few milliseconds of work, then the present), sleep until the next
// is due.
Pacing loop(const Display& display, double start, double seconds) {
    const double work = 0.003;
    const double overshoot = 0.00005; // a sleep wakes a little late
    double now = start;
    eng::FramePacer pacer(kStep, now);
    Pacing r;
    while (now < start + seconds) {
        now += 0.00002; // reading events
        int steps = pacer.due(now);
        r.steps += steps;
        if (steps > 0) {
            ++r.draws;
            now += work;
            if (display.refresh > 0) now = (std::floor(now * display.refresh) + 1) / display.refresh;
        }
        double sleep = pacer.untilNext(now);
        if (sleep > 0) {
            r.slept += sleep + overshoot;
            now += sleep + overshoot;
        }
    }
    return r;
}

TEST(FramePacer, KeepsGameTimeAndSleepsUnlessVsyncHoldsTheLoop) {
    for (const Display& d : {Display{"no vsync", 0}, Display{"59.94 Hz", 59.94}, Display{"60 Hz", 60},
                             Display{"60.3 Hz", 60.3}, Display{"144 Hz", 144}}) {
        // Where the steps fall between two refreshes matters to a vsync present.
        for (double start : {0.0, 0.004, 0.0123, 0.0155, 0.0166}) {
            Pacing r = loop(d, start, 10);
            std::string what = d.name + ", starting at " + std::to_string(start);
            // Ten seconds are 600 steps, and each is drawn: none is lost in a
            // catch-up after a missed refresh, and no picture is drawn twice.
            EXPECT_NEAR(r.steps, 600, 1) << what;
            EXPECT_GE(r.draws, d.refresh > 0 && d.refresh < 60 ? 590 : 597) << what;
            EXPECT_LE(r.draws, r.steps) << what;
            if (d.refresh == 0) {
                EXPECT_GT(r.slept, 7.5) << what << ": the loop spins";
            }
        }
    }
}

TEST(FramePacer, DropsAStallAndOwesNothingAfterARestart) {
    eng::FramePacer pacer(kStep, 100);
    EXPECT_EQ(pacer.due(100 + kStep * 0.5), 0);
    EXPECT_NEAR(pacer.untilNext(100 + kStep * 0.5), kStep * 0.5, 1e-9);
    EXPECT_EQ(pacer.due(100 + kStep * 3.5), 3);
    // Two seconds in a debugger: a quarter second is caught up, the rest dropped.
    EXPECT_EQ(pacer.due(102 + kStep * 3.5), 15);
    // Back from the background five seconds later: nothing owed from before.
    pacer.restart(110);
    EXPECT_EQ(pacer.due(110 + kStep * 0.9), 0);
    EXPECT_EQ(pacer.due(110 + kStep * 1.1), 1);
    EXPECT_NEAR(pacer.untilNext(110 + kStep * 1.1), kStep * 0.9, 1e-9);
}

} // namespace
