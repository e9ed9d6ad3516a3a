// The tools game driven frame by frame: which tool belongs where is drawn at random,
// so every swipe here first reads the current tool's box and swipes to the side it
// means to. The scenario scripts cover the road to and from the game.

#include "app/StoredKeys.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "scenes/minigames/miniPlay3.h"
#include "support/FrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::kFrame;
// The ends of the 32-bit range in which coins and best scores are stored, for the rows of
// ToolsGameEnd that start at or near a limit.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
// Touch points: a swipe starts on the selector and is judged when the finger reaches one of the
// two side zones.
const eng::Vec2 kSelector{320, 408};
const eng::Vec2 kLeftZone{90, 548};
const eng::Vec2 kRightZone{550, 548};
const eng::Vec2 kHome{520, 948};

// A tool's tag is the index of its box in boxes(): 0 and 2 stand on the left, 1 and 3 on the
// right. With no tool the test is marked failed but runs on, and the answer is false, so
// rightSide() then gives the right zone.
bool belongsLeft(const eng::Node* tool) {
    if (!tool) ADD_FAILURE() << "no tool stands in the lowest slot";
    return tool && (tool->tag() == 0 || tool->tag() == 2);
}

// The kind in "miniGames/mg_tool_3.png" or "miniGames/mg_box_tool_3.png".
int kindOf(const eng::Sprite* s) {
    const std::string& p = s->picture();
    // Searching backwards from the extension finds the last underscore, so those earlier in the
    // name do no harm: in "miniGames/mg_box_tool_3.png" what is left between the two marks is "3".
    // A name with no number there makes stoi throw.
    auto dot = p.rfind(".png");
    auto under = p.rfind('_', dot);
    return std::stoi(p.substr(under + 1, dot - under - 1));
}

class ToolsGameTest : public testsupport::FrameFixture {
  protected:
    // May be called several times in one test, as each call makes a new engine. The stored values
    // are written before the scene is created, so the game finds them from its first moment.
    void start(std::uint32_t seed = 7, const std::function<void(eng::Settings&)>& stored = {}) {
        makeEngine(seed);
        if (stored) stored(engine_->settings());
        engine_->director().runWithScene(miniPlay3::createScene());
    }
    // Each touch takes one frame, so a swipe lasts three. The judgement falls on the move in the
    // second frame, not on the release.
    void swipe(eng::Vec2 to) {
        touch(eng::TouchPhase::Began, kSelector);
        touch(eng::TouchPhase::Moved, to);
        touch(eng::TouchPhase::Ended, to);
    }
    // "Right" here means correct, not the direction. Both sides are worked out from the tool in
    // the lowest slot at the time of the call, so a test that needs the side again after a scoring
    // move must keep it in a variable: by then that tool has left its slot.
    eng::Vec2 rightSide() { return belongsLeft(current()) ? kLeftZone : kRightZone; }
    eng::Vec2 wrongSide() { return belongsLeft(current()) ? kRightZone : kLeftZone; }
    // A right swipe, and time for the column to settle.
    void scoreOne() {
        swipe(rightSide());
        seconds(0.3);
    }
    // The layer's own children only: the tools and boxes stand on it.
    template <class T> std::vector<T*> own(const std::function<bool(T&)>& pred) {
        // Without a layer the list is empty, so the lookups built on this give an empty list or
        // null.
        eng::Node* l = layer();
        return l ? testsupport::childrenOf<T>(*l, pred) : std::vector<T*>{};
    }
    std::vector<eng::Sprite*> sprites(const std::string& prefix) {
        // The match must begin at position 0, which keeps "miniGames/mg_tool_" from also finding
        // the boxes' "miniGames/mg_box_tool_" pictures.
        return own<eng::Sprite>([&](eng::Sprite& s) { return s.picture().rfind(prefix, 0) == 0; });
    }
    std::vector<eng::Sprite*> tools() { return sprites("miniGames/mg_tool_"); }
    std::vector<eng::Sprite*> boxes() { return sprites("miniGames/mg_box_tool_"); }
    eng::Sprite* sprite(const std::string& picture) {
        // A full picture name serves as the prefix here. Null means none or more than one was
        // found.
        auto found = sprites(picture);
        return found.size() == 1 ? found.front() : nullptr;
    }
    // The tool standing in the lowest slot.
    eng::Sprite* current() {
        // Half a point of tolerance around (320, 378) accepts a settled tool but not one still
        // sliding down. While the column moves there may be no match, which is why tests wait
        // before they ask again.
        for (eng::Sprite* t : tools())
            if (std::abs(t->position().x - 320) < 0.5f && std::abs(t->position().y - 378) < 0.5f) return t;
        return nullptr;
    }
    eng::Label* scoreLabel() {
        // Found by its z order because the other marks change: the text with each score, the place
        // and colour when the game ends.
        auto found = own<eng::Label>([](eng::Label& l) { return l.zOrder() == 15; });
        return found.size() == 1 ? found.front() : nullptr;
    }
    // The fallback text equals no number, so a comparison fails with a readable message instead of
    // a null access.
    std::string score() { return scoreLabel() ? scoreLabel()->text() : "no score label"; }
    // A key that was never written gives nullopt, which the tests tell apart from a stored 0.
    std::optional<std::int32_t> stored(const char* key) { return engine_->settings().store().get(key); }
    int plays(const std::string& file) {
        // Counts over the engine's whole sound log, so a test interested in one moment takes the
        // count before and compares the difference.
        return static_cast<int>(std::count_if(engine_->audio().log().begin(), engine_->audio().log().end(),
                                              [&](const eng::SoundEvent& e) { return e.file == file; }));
    }
    std::string runningClass() {
        auto* l = dynamic_cast<eng::Layer*>(layer());
        return l ? l->className() : "none";
    }

    int endFrame();
};

TEST_F(ToolsGameTest, BoxesShowFourKindsAndTheColumnStartsWithLowerBoxTools) {
    // The draw is random, so forty seeds are tried, and the trace names the one that failed.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start(seed);
        auto b = boxes();
        auto t = tools();
        ASSERT_EQ(b.size(), 4u);
        ASSERT_EQ(t.size(), 10u);
        std::set<int> kinds;
        for (eng::Sprite* box : b) kinds.insert(kindOf(box));
        EXPECT_EQ(kinds.size(), 4u);
        EXPECT_GE(*kinds.begin(), 0);
        EXPECT_LE(*kinds.rbegin(), 7);
        for (int k = 0; k < 10; ++k) {
            // Tools come in slot order at the start: tool 0 at y 378, tool 1 at 498, tool 9 at
            // 1458.
            EXPECT_EQ(t[k]->position(), (eng::Vec2{320, 378.0f + 120.0f * k}));
            ASSERT_GE(t[k]->tag(), 0);
            // The first eight tools belong to the two lower boxes, since the upper two are still
            // at scale 0. The last two tools may belong to any of the four. These checks are fatal
            // because the tag is used as an index into the boxes next.
            ASSERT_LE(t[k]->tag(), k < 8 ? 1 : 3);
            EXPECT_EQ(kindOf(t[k]), kindOf(b[t[k]->tag()])) << "tool " << k;
        }
        EXPECT_EQ(current(), t[0]);
        EXPECT_FLOAT_EQ(b[0]->scale(), 1.0f);
        EXPECT_FLOAT_EQ(b[1]->scale(), 1.0f);
        EXPECT_FLOAT_EQ(b[2]->scale(), 0.0f);
        EXPECT_FLOAT_EQ(b[3]->scale(), 0.0f);
    }
}

TEST_F(ToolsGameTest, TheSameSeedPlaysTheSameGame) {
    auto play = [this](std::uint32_t seed) {
        start(seed);
        std::vector<int> seen;
        for (int swipe = 0; swipe < 12; ++swipe) {
            for (eng::Sprite* b : boxes()) seen.push_back(kindOf(b));
            // Kinds stay below 10, so one number holds both facts: tag 1 with kind 6 gives 16. A
            // round adds 14 numbers, four for the boxes and ten for the tools, and twelve rounds
            // add 168.
            for (eng::Sprite* t : tools()) seen.push_back(t->tag() * 10 + kindOf(t));
            scoreOne();
        }
        return seen;
    };
    std::vector<int> first = play(11);
    EXPECT_EQ(play(11), first);
    bool anotherDiffers = false;
    // One differing seed is enough, as a single pair could agree by chance. Once a difference is
    // found, the remaining seeds are not played.
    for (std::uint32_t seed : {12u, 13u, 14u}) anotherDiffers = anotherDiffers || play(seed) != first;
    EXPECT_TRUE(anotherDiffers);
}

TEST_F(ToolsGameTest, RightSwipesScoreTwoTurnTheColumnAndBringTheUpperBoxesFromTheSixth) {
    start();
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("swipe " + std::to_string(n));
        auto t = tools();
        eng::Sprite* tool = current();
        ASSERT_NE(tool, nullptr);
        std::size_t at = std::find(t.begin(), t.end(), tool) - t.begin();
        // The column is a ring: after tool 9 comes tool 0 again. Twelve swipes go past that turn.
        eng::Sprite* next = t[(at + 1) % 10];
        eng::Vec2 box = boxes()[tool->tag()]->position();
        touch(eng::TouchPhase::Began, kSelector);
        // Read before the move, because the move sends the tool off and the release needs the same
        // side.
        eng::Vec2 side = rightSide();
        touch(eng::TouchPhase::Moved, side);
        EXPECT_FLOAT_EQ(tool->scale(), 1.1f);
        touch(eng::TouchPhase::Ended, side);
        EXPECT_EQ(score(), std::to_string(2 * n));
        // On its way to its box.
        EXPECT_LT(std::abs(tool->position().x - box.x), 180.0f);
        seconds(0.3);
        EXPECT_EQ(current(), next);
        // Back in the column, on top, as a tool of any of the four boxes.
        EXPECT_GT(tool->position().y, 1096.0f);
        EXPECT_EQ(kindOf(tool), kindOf(boxes()[tool->tag()]));
        // The upper boxes stay at 0 through the fifth swipe and begin to grow with the sixth, so
        // the bounds for swipes six and seven are loose while the growth is under way.
        for (int b : {2, 3}) {
            if (n < 6)
                EXPECT_FLOAT_EQ(boxes()[b]->scale(), 0.0f);
            else if (n == 6)
                EXPECT_GT(boxes()[b]->scale(), 0.5f); // growing in over 0.4 s
            else if (n == 7)
                EXPECT_GT(boxes()[b]->scale(), 0.9f); // 0.35 s after the sixth swipe
            else
                EXPECT_NEAR(boxes()[b]->scale(), 1.0f, 0.02f);
        }
    }
    // The tools on screen stand in their slots, one slot of 120 points apart.
    std::set<int> slots;
    for (eng::Sprite* t : tools()) {
        if (t->position().y > 1100) continue;
        EXPECT_FLOAT_EQ(t->position().x, 320);
        // Turns a height back into a slot number: 378 gives 0 and 1098 gives 6. A tool between
        // slots would give a fraction and fail the next check. Tools above 1100 were skipped, so
        // seven slots without a gap are expected.
        float slot = (t->position().y - 378) / 120;
        EXPECT_FLOAT_EQ(slot, std::round(slot));
        slots.insert(static_cast<int>(std::lround(slot)));
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ToolsGameTest, AWrongSwipeBlinksAndKeepsTheTool) {
    start();
    eng::Sprite* tool = current();
    touch(eng::TouchPhase::Began, kSelector);
    touch(eng::TouchPhase::Moved, wrongSide());
    bool blinked = false;
    // The tool is hidden in just some frames of the blink, so each frame is looked at and one
    // hidden frame suffices. Ten frames are about 0.17 s, inside the 0.2 s blink.
    for (int i = 0; i < 10; ++i) {
        frames(1);
        blinked = blinked || !tool->visible();
    }
    EXPECT_TRUE(blinked);
    touch(eng::TouchPhase::Ended, wrongSide());
    seconds(0.2);
    EXPECT_TRUE(tool->visible());
    EXPECT_FLOAT_EQ(tool->scale(), 1.0f);
    EXPECT_EQ(current(), tool);
    EXPECT_EQ(score(), "0");
    // It costs only time: the right swipe still scores.
    scoreOne();
    EXPECT_EQ(score(), "2");
    EXPECT_NE(current(), tool);
}

TEST_F(ToolsGameTest, NoSecondSwipeBeforeTheReleaseOfTheFirst) {
    start();
    // A wrong swipe is released after its 0.2 s blink, a right one after its flight
    // (0.2 s for a tool of a left box, 0.11 s for one of a right box).
    swipe(wrongSide());
    // This swipe would be correct, but its move comes three frames (0.05 s) after the wrong one
    // was judged, so it is ignored.
    swipe(rightSide());
    EXPECT_EQ(score(), "0");
    seconds(0.2);
    swipe(rightSide());
    EXPECT_EQ(score(), "2");
    // The scored tool is in flight, so the next one's side cannot be read yet. Trying both sides
    // covers either answer. The second try moves six frames, 0.1 s, after the scoring move, still
    // inside the shorter flight of 0.11 s.
    swipe(kLeftZone);
    EXPECT_EQ(score(), "2");
    swipe(kRightZone);
    EXPECT_EQ(score(), "2");
    seconds(0.3);
    swipe(rightSide());
    EXPECT_EQ(score(), "4");
    // The finger kept down after a judgement judges nothing more.
    seconds(0.3);
    eng::Vec2 side = rightSide();
    touch(eng::TouchPhase::Began, kSelector);
    touch(eng::TouchPhase::Moved, side);
    seconds(0.3);
    // By now the flight is over, so what blocks a new judgement is that no new touch has begun.
    // Going through both zones would score if that were not so.
    touch(eng::TouchPhase::Moved, kSelector);
    touch(eng::TouchPhase::Moved, kLeftZone);
    touch(eng::TouchPhase::Moved, kRightZone);
    touch(eng::TouchPhase::Ended, kRightZone);
    EXPECT_EQ(score(), "6");
}

TEST_F(ToolsGameTest, ASwipeToNeitherSideJudgesNothingUntilItReachesOne) {
    start();
    eng::Sprite* tool = current();
    touch(eng::TouchPhase::Began, kSelector);
    // Straight up and then down from the selector: the tool is picked up and grows to 1.1, but
    // neither zone is reached, and the release puts it back to its normal size.
    touch(eng::TouchPhase::Moved, {320, 700});
    EXPECT_FLOAT_EQ(tool->scale(), 1.1f);
    touch(eng::TouchPhase::Moved, {320, 150});
    EXPECT_EQ(score(), "0");
    touch(eng::TouchPhase::Ended, {320, 150});
    EXPECT_FLOAT_EQ(tool->scale(), 1.0f);
    EXPECT_EQ(current(), tool);
    // A touch that starts beside the selector is not a swipe.
    eng::Vec2 side = rightSide();
    touch(eng::TouchPhase::Began, {320, 600});
    touch(eng::TouchPhase::Moved, side);
    touch(eng::TouchPhase::Ended, side);
    EXPECT_EQ(score(), "0");
    // The same swipe judged on a later move.
    touch(eng::TouchPhase::Began, kSelector);
    touch(eng::TouchPhase::Moved, {320, 700});
    touch(eng::TouchPhase::Moved, side);
    touch(eng::TouchPhase::Ended, side);
    EXPECT_EQ(score(), "2");
}

// One row of the end-of-game table: what is stored before, how many swipes score, and what must be
// stored after. The best may remain unwritten, while the pending coins are written at the end even
// when the score is 0, so only the latter has a plain number.
struct EndCase {
    const char* what;
    std::optional<std::int32_t> best; // stored before; nullopt: never stored
    std::optional<std::int32_t> pending;
    int rightSwipes;
    std::optional<std::int32_t> bestAfter;
    std::int32_t pendingAfter;
};

class ToolsGameEnd : public ToolsGameTest, public testing::WithParamInterface<EndCase> {};

TEST_P(ToolsGameEnd, PaysTheScoreOnceAndKeepsTheBestUnlessBeaten) {
    const EndCase& c = GetParam();
    start(7, [&](eng::Settings& s) {
        // Values without a number are not written at all, so the game meets a key that does not
        // exist rather than a 0.
        if (c.best) s.setInt(keys::kToolsBest, *c.best);
        if (c.pending) s.setInt(keys::kPending, *c.pending);
    });
    for (int i = 0; i < c.rightSwipes; ++i) scoreOne();
    // Rows spend different times on swipes, about 0.35 s each, so the frames already run are taken
    // off. Each row then stands at 29.9 s, just before the end, and the next 0.2 s cross it.
    seconds(29.9 - steps_ * kFrame);
    EXPECT_EQ(plays("miniGames/mg_m_fail.mp3"), 0);
    EXPECT_EQ(stored(keys::kPending), c.pending);
    EXPECT_FALSE(sprite("miniGames/mg_gameOver_bg.png")->visible());
    seconds(0.2);
    EXPECT_EQ(stored(keys::kPending), c.pendingAfter);
    EXPECT_EQ(stored(keys::kToolsBest), c.bestAfter);
    EXPECT_EQ(plays("miniGames/mg_m_fail.mp3"), 1);
    EXPECT_TRUE(sprite("miniGames/mg_gameOver_bg.png")->visible());
    EXPECT_TRUE(sprite("miniGames/mg_done_button.png")->visible());
    EXPECT_FALSE(sprite("miniGames/mg_upper_board.png")->visible());
    std::string score = std::to_string(2 * c.rightSwipes);
    EXPECT_EQ(scoreLabel()->text(), score);
    EXPECT_EQ(scoreLabel()->position(), (eng::Vec2{320, 598}));
    EXPECT_EQ(scoreLabel()->color(), (eng::Color3{0, 115, 255}));
    auto best = own<eng::Label>([](eng::Label& l) { return l.position() == eng::Vec2{320, 448}; });
    ASSERT_EQ(best.size(), 1u);
    EXPECT_TRUE(best[0]->visible());
    // A best that was never stored is shown as 0.
    EXPECT_EQ(best[0]->text(), std::to_string(c.bestAfter.value_or(0)));
    // Swipes are over, the tick goes on with no effect, and nothing is paid again.
    swipe(kLeftZone);
    swipe(kRightZone);
    seconds(5);
    EXPECT_EQ(scoreLabel()->text(), score);
    EXPECT_EQ(stored(keys::kPending), c.pendingAfter);
    EXPECT_EQ(stored(keys::kToolsBest), c.bestAfter);
    EXPECT_EQ(plays("miniGames/mg_m_fail.mp3"), 1);
    // The best score and the done button have grown in.
    EXPECT_NEAR(best[0]->scale(), 0.9f, 1e-4);
    EXPECT_NEAR(sprite("miniGames/mg_done_button.png")->scale(), 0.9f, 1e-4);
}

// A right swipe pays 2, so three on top of 10 pending coins give 16. The sum stops at the upper
// limit: kMax - 1 plus 4 stays at kMax. A missing best counts as 0, which a score of 0 does not
// beat, though it does beat -5.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolsGameEnd,
    testing::Values(EndCase{"no swipe on a fresh install writes no best", std::nullopt, std::nullopt, 0,
                            std::nullopt, 0},
                    EndCase{"a first score is the best", std::nullopt, std::nullopt, 3, 6, 6},
                    EndCase{"beating the best", 4, 10, 3, 6, 16},
                    EndCase{"an equal score leaves the best", 6, 0, 3, 6, 6},
                    EndCase{"a lower score leaves the best", 40, 0, 2, 40, 4},
                    EndCase{"a negative best is beaten even by 0", -5, 3, 0, 0, 3},
                    EndCase{"the lowest best", kMin, 0, 1, 2, 2},
                    EndCase{"pending coins at the top stay there", 0, kMax - 1, 2, 4, kMax},
                    EndCase{"pending coins at the bottom", 0, kMin, 2, 4, kMin + 4}),
    [](const testing::TestParamInfo<EndCase>& p) {
        // GoogleTest takes letters, digits and underscores in a row's name, so "beating the best"
        // becomes "beating_the_best". Two rows must not end up with the same name.
        std::string name = p.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The frame in which the game ends when nobody leaves, after one right swipe.
int ToolsGameTest::endFrame() {
    // The limit of 2400 frames, 40 s, stops the loop if the game does not end. Callers check the
    // result against it before they count back from it.
    start();
    scoreOne();
    while (plays("miniGames/mg_m_fail.mp3") == 0 && steps_ < 40 * 60) frames(1);
    EXPECT_EQ(stored(keys::kPending), 2);
    return steps_;
}

TEST_F(ToolsGameTest, HomeLeavesForANewMenuAndPaysNothingEvenInTheLastFrame) {
    int end = endFrame();
    ASSERT_LT(end, 40 * 60);
    // The home button lifted in the last frame before it (input belongs to its frame's
    // moment, after what was due by then).
    start();
    // The same seed and the same first swipe as in endFrame() make the frame number found there
    // hold for this game too.
    scoreOne();
    // Leaves three frames: the press takes the game to end - 2 and the lift to end - 1, the last
    // frame before the game would finish.
    frames(end - 3 - steps_);
    touch(eng::TouchPhase::Began, kHome);
    ASSERT_EQ(steps_, end - 2);
    touch(eng::TouchPhase::Ended, kHome);
    EXPECT_EQ(runningClass(), "miniSelection");
    EXPECT_EQ(plays("miniGames/mg_m_click.mp3"), 2); // the swipe's touch, then home
    seconds(3);
    EXPECT_EQ(plays("miniGames/mg_m_fail.mp3"), 0);
    EXPECT_EQ(stored(keys::kPending), std::nullopt);
    EXPECT_EQ(stored(keys::kToolsBest), std::nullopt);
}

TEST_F(ToolsGameTest, ASwipeInTheLastFrameIsPaidAsShown) {
    int end = endFrame();
    ASSERT_LT(end, 40 * 60);
    start();
    scoreOne();
    // The press falls in frame end - 1 and the move in the ending frame itself. The test does not
    // fix whether that swipe counts, just that the shown score, the paid coins and the best agree.
    frames(end - 2 - steps_);
    eng::Vec2 side = rightSide();
    touch(eng::TouchPhase::Began, kSelector);
    touch(eng::TouchPhase::Moved, side);
    touch(eng::TouchPhase::Ended, side);
    seconds(1);
    ASSERT_EQ(plays("miniGames/mg_m_fail.mp3"), 1);
    ASSERT_TRUE(stored(keys::kPending));
    EXPECT_EQ(score(), std::to_string(*stored(keys::kPending)));
    EXPECT_EQ(stored(keys::kToolsBest), stored(keys::kPending));
}

TEST_F(ToolsGameTest, DoneCountsFromTheEndOnBeforeItHasGrown) {
    start();
    seconds(29.5);
    // Hidden until then: a touch there is only a click.
    tap({320, 348});
    EXPECT_EQ(runningClass(), "miniPlay3");
    seconds(0.7);
    eng::Sprite* done = sprite("miniGames/mg_done_button.png");
    ASSERT_TRUE(done->visible());
    // The button is already visible but still almost at scale 0, and the tap must work all the
    // same.
    EXPECT_LT(done->scale(), 0.01f);
    int clicks = plays("miniGames/mg_m_click.mp3");
    tap({320, 348});
    EXPECT_EQ(plays("miniGames/mg_m_click.mp3"), clicks + 2);
    EXPECT_EQ(runningClass(), "miniSelection");
}

} // namespace
