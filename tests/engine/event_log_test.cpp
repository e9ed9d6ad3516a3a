/*
 * Checks that the engine's records of what the game asked for (sounds, commands, opened addresses,
 * native calls) are trimmed as they grow, and that a log told to keep everything is not trimmed.
 */
#include "EngineFixture.h"

#include "engine/Audio.h"
#include "engine/NativeBridge.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

namespace {

class AnsweringBridge : public eng::NativeBridge {
  public:
    bool callStatic(const std::string&, const std::string&, const std::string&) override { return true; }
};

// A long session in the window: what the game asked is kept only as its latest part.
TEST(EventLog, LogsOfALongSessionStayBounded) {
    // The config holds a bare pointer to the bridge, so the bridge is declared first and outlives
    // the engine.
    AnsweringBridge bridge;
    eng::EngineConfig config;
    config.services.bridge = &bridge;
    eng::Engine engine(config);
    constexpr int kAsks = 100000;
    for (int i = 0; i < kAsks; ++i) {
        engine.audio().play("m_click.mp3");
        engine.platform().noteCommand("showSlot1");
        engine.platform().openUrl("https://example.org/" + std::to_string(i));
        engine.platform().callNative("AdmobManager", "ShowInterstitialAd", "()V");
    }
    // A log may grow to twice kLatest, and the check further down wants at least kLatest left, so
    // trimming must never cut below that.
    const std::size_t most = 2 * eng::EventLog<int>::kLatest;
    EXPECT_LE(engine.audio().log().size(), most);
    EXPECT_LE(engine.platform().commands().size(), most);
    EXPECT_LE(engine.platform().urls().size(), most);
    EXPECT_LE(engine.platform().nativeCalls().size(), most);
    // What is kept is the latest, in order.
    ASSERT_GE(engine.audio().log().size(), eng::EventLog<int>::kLatest);
    // Ids start at 0 and rise by one a play, so the last of 100000 is 99999.
    EXPECT_EQ(engine.audio().log().back().id, kAsks - 1);
    EXPECT_EQ(engine.platform().urls().back(), "https://example.org/" + std::to_string(kAsks - 1));
}

TEST(EventLog, FullLogKeepsEverything) {
    eng::EventLog<int> log;
    log.keepAll();
    for (int i = 0; i < 10000; ++i) log.push(i);
    ASSERT_EQ(log.items().size(), 10000u);
    // Together with the size, the first value shows that nothing was dropped from the front.
    EXPECT_EQ(log.items().front(), 0);
}

} // namespace
