// The one recorder the window and the browser write sessions with: what it writes is a
// script the runner reads, and every point reads back as the float that went in.

#include "automation/Script.h"
#include "automation/SessionRecorder.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/GameLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

// What the runner makes of a coordinate the recorder wrote.
float readBack(const std::string& word) {
    // The word takes the x place of a press with a fixed y of 0, so it passes through the parser's
    // own coordinate rules and comes back as the first number.
    std::istringstream in("press " + word + " 0\n");
    automation::Script script;
    std::string error;
    EXPECT_TRUE(automation::parseScript(in, script, error)) << word << ": " << error;
    // The parser yields doubles, so the cast back to float is what makes an exact comparison fair.
    // If nothing was parsed, NaN is returned: it equals no value, so the caller's comparison fails
    // as well instead of indexing an empty list.
    return script.commands.empty() ? std::nanf("") : static_cast<float>(script.commands[0].numbers[0]);
}

TEST(ScriptNumber, EveryPointReadsBackAsTheSameFloat) {
    const float reach = static_cast<float>(automation::kMaxCoordinate);
    struct Case {
        float v;
        const char* written; // "" when only the round trip matters
    };
    // Small values are written out in full because the parser refuses exponents. Few digits are
    // enough if they pick out the same float: near 548 neighbouring floats lie about 0.00006
    // apart, so 548.3333 still reads back as 548.33331f. Values past the limit are clamped to it,
    // and NaN becomes 0.
    const Case cases[] = {
        {0, "0"},
        {-0.0f, "0"},
        {320, "320"},
        {-20.25f, "-20.25"},
        {0.1f, "0.1"},
        {548.33331f, "548.3333"},
        {1e-5f, "0.00001"},
        {std::numeric_limits<float>::denorm_min(), ""},
        {std::nextafter(reach, 0.0f), ""},
        {reach, "100000"},
        {1e9f, "100000"},                                     // past the script's reach
        {-std::numeric_limits<float>::infinity(), "-100000"}, // likewise
        {std::nanf(""), "0"},
    };
    for (const Case& c : cases) {
        std::string w = automation::scriptNumber(c.v);
        if (*c.written) {
            EXPECT_EQ(w, c.written) << c.v;
        }
        // Clamped values cannot come back as they went in, and NaN never equals itself, so the
        // round trip is asked only of finite values within reach. Negative zero passes although it
        // is written as 0, since the two compare equal.
        if (std::isfinite(c.v) && std::abs(c.v) <= reach) {
            EXPECT_EQ(readBack(w), c.v) << w;
        }
    }
    // Points as a stretched window or a phone's page makes them.
    std::mt19937 random(5);
    // The range stays well inside the coordinate limit, so no value is clamped and each one must
    // survive exactly.
    std::uniform_real_distribution<float> anywhere(-2000, 3000);
    for (int i = 0; i < 20000; ++i) {
        float v = anywhere(random);
        std::string w = automation::scriptNumber(v);
        ASSERT_EQ(readBack(w), v) << w;
    }
}

// Steps are counted in frames of 1/60 second, 66 in all. The expected text accounts for them as 3
// in the first wait, one for each of press, move, cancel and key, and 59 in the last wait (59/60 =
// 0.98333); background and foreground take none.
TEST(SessionRecorder, WritesWhatTheLoopDeliversAsAScriptWithWaitsAndAnEnding) {
    eng::Engine engine(eng::EngineConfig{});
    eng::GameLoop loop(engine.director(), 1.0 / 60);
    std::ostringstream out;
    automation::SessionRecorder recorder(out, 42, "session.txt");
    recorder.start({{"coin", 7}, {"two words", 1}});
    recorder.listenTo(loop);
    for (int i = 0; i < 3; ++i) loop.step();
    loop.touch(eng::TouchPhase::Began, {100.5f, 200.25f});
    loop.step();
    loop.touch(eng::TouchPhase::Moved, {101, 201});
    // Sent with no step after the move, yet both must appear in the recording, in this order.
    loop.touch(eng::TouchPhase::Cancelled, {101, 201});
    loop.step();
    loop.step();
    // These two are handed to the recorder directly with a frame number, while touches and keys
    // reach it through the loop it listens to. Six steps have run by now, which is the frame
    // checked below.
    recorder.event(engine.director().frames(), "background");
    recorder.event(engine.director().frames(), "foreground");
    loop.keyReleased(eng::kKeyBack);
    for (int i = 0; i < 60; ++i) loop.step();
    recorder.finish(engine.director().frames(), "Scene_Home", {{"coin", 9}});
    EXPECT_EQ(out.str(), "# A recorded session. Replay: makeover --headless --seed 42 --script session.txt\n"
                         "# the store as the session found it\n"
                         "set coin 7\n"
                         "# (a stored key whose name is not one word is left out)\n"
                         "wait 0.05\n"
                         "press 100.5 200.25\n"
                         "move 101 201\n"
                         "cancel 101 201\n"
                         "background\n"
                         "foreground\n"
                         "key back\n"
                         "wait 0.983333333333\n"
                         "# where the session ended\n"
                         "expect scene Scene_Home\n"
                         "expect key coin 9\n");
    // Only the press, move, cancel, background, foreground and key count as entries; waits,
    // comments, stored keys and closing expectations are just text. The size is asserted first
    // because index 3 is read next.
    ASSERT_EQ(recorder.entries().size(), 6u);
    EXPECT_EQ(recorder.entries()[3].command, "background");
    EXPECT_EQ(recorder.entries()[3].frame, 6u);
    // The runner takes the whole recording.
    std::istringstream in(out.str());
    automation::Script script;
    std::string error;
    EXPECT_TRUE(automation::parseScript(in, script, error)) << error;
}

// A script's wait may not exceed 86400 seconds, so a longer gap must be split. Two days and 30
// frames become two full waits and one of 30/60 = 0.5 seconds.
TEST(SessionRecorder, AWaitLongerThanAScriptMayNameIsCutInDays) {
    std::ostringstream out;
    automation::SessionRecorder recorder(out, 1, "long.txt");
    // A day in frames, at 60 a second: 5,184,000.
    const std::uint64_t day = 24 * 60 * 60 * 60;
    recorder.finish(2 * day + 30, "", {});
    // Searching for the three lines as one string also proves that they follow each other
    // directly, with the remainder last.
    EXPECT_NE(out.str().find("wait 86400\nwait 86400\nwait 0.5\n"), std::string::npos) << out.str();
    std::istringstream in(out.str());
    automation::Script script;
    std::string error;
    EXPECT_TRUE(automation::parseScript(in, script, error)) << error;
}

} // namespace
