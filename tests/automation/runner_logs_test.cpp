#include "automation/ScenarioRunner.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The runner's checks and dumps count every sound and command of the run, however long.
TEST(RunnerLogs, RunnerKeepsEverySoundAndCommand) {
    eng::Engine engine(eng::EngineConfig{});
    std::ostringstream out, err;
    automation::ScenarioRunner runner(engine, automation::RunOptions{}, automation::AppHooks{}, out, err);
    const std::size_t asks = 5 * eng::EventLog<int>::kLatest;
    for (std::size_t i = 0; i < asks; ++i) {
        engine.audio().play("m_click.mp3");
        engine.platform().noteCommand("showSlot1");
    }
    EXPECT_EQ(engine.audio().log().size(), asks);
    EXPECT_EQ(engine.audio().log().front().id, 0);
    EXPECT_EQ(engine.platform().commands().size(), asks);
}

} // namespace
