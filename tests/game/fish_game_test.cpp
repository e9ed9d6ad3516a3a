// miniPlay7 in a calm tank: the other fish are held still where a test puts them, so
// the hit boxes, the bites and the end can be shown exactly, whatever the random draws.

#include "app/StoredKeys.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "scenes/minigames/FishHitBoxes.h"
#include "scenes/minigames/miniPlay7.h"
#include "support/FrameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::kFrame;
constexpr eng::Vec2 kCentre{320, 548};
// Where the other fish wait, and where the player's fish is fed out of everyone's way.
constexpr eng::Vec2 kAway{-3000, -3000};
constexpr eng::Vec2 kFeedingSpot{3000, 3000};

class FishGameTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override { freshEngine(11); }
    // Each case of a table starts from a new engine (and so a new store).
    void freshEngine(std::uint32_t seed) { makeEngine(seed); }

    // The game with its other fish parked far away and never sent on a trip.
    void startCalm() {
        engine_->director().runWithScene(miniPlay7::createScene());
        game()->unschedule("fishMove");
        for (int i = 0; i < 4; ++i) fish(i)->setPosition(kAway);
        frames(1);
    }
    // Runs frames until `done` holds, at most `limit` seconds; says whether it did.
    bool until(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit / frame_) && !done(); ++i) frames(1);
        return done();
    }
    // Runs frames until the game clock reaches `t`.
    void runTo(double t) {
        while (engine_->director().time() < t - 1e-9) frames(1);
    }
    // One touch that begins at `from` and moves to `to`, then ends there.
    void steer(eng::Vec2 from, eng::Vec2 to) {
        touch(eng::TouchPhase::Began, from);
        touch(eng::TouchPhase::Moved, to);
        touch(eng::TouchPhase::Ended, to);
    }

    miniPlay7* game() { return dynamic_cast<miniPlay7*>(layer()); }
    eng::Sprite* sprite(const std::string& picture) {
        auto found = all<eng::Sprite>([&](eng::Sprite& s) { return s.picture() == picture; });
        return found.size() == 1 ? found.front() : nullptr;
    }
    eng::Sprite* fish(int i) { return sprite("miniGames/mg_fish_" + std::to_string(i + 1) + ".png"); }
    eng::Sprite* player() { return sprite("miniGames/mg_fish.png"); }
    eng::Sprite* board() { return sprite("miniGames/mg_over_bgww.png"); }
    eng::Sprite* food(int k) { return sprite("miniGames/mg_food_" + std::to_string(k + 1) + ".png"); }
    // The food on show, or -1.
    int foodShown() {
        for (int k = 0; k < 3; ++k)
            if (food(k)->visible()) return k;
        return -1;
    }
    eng::Label* labelAt(eng::Node* parent, eng::Vec2 at) {
        auto found =
            all<eng::Label>([&](eng::Label& l) { return l.parent() == parent && l.position() == at; });
        return found.size() == 1 ? found.front() : nullptr;
    }
    std::string eatenText() { return labelAt(game(), {590, 1018})->text(); }
    std::string secondsText() { return labelAt(game(), {590, 948})->text(); }
    std::string scoreText() { return labelAt(board(), {180, 273})->text(); }
    std::string coinsText() { return labelAt(board(), {180, 163})->text(); }
    std::int32_t pending() { return engine_->settings().getInt(keys::kPending, 0); }

    // Waits for the next food and lays it on the player's fish at the feeding spot.
    bool feed() {
        player()->setPosition(kFeedingSpot);
        if (!until([this] { return foodShown() >= 0; }, 6.0)) return false;
        food(foodShown())->setPosition(kFeedingSpot);
        frames(1);
        return foodShown() < 0;
    }
    int foodsShownNow() {
        int n = 0;
        for (int k = 0; k < 3; ++k) n += food(k)->visible() ? 1 : 0;
        return n;
    }
    // Being caught starts the sinking on the player's fish.
    bool caught() { return player()->runningActionCount() > 0; }
};

TEST_F(FishGameTest, OtherFishCatchOnlyWhereTheirBoxesMeetThePlayersBox) {
    // The player's box at the centre: x 220 to 420, y 483 to 613 (its picture, scale
    // ignored). Fish 0, 2, 3 reach x - 110 to x + 130 and y - 65 to y + 55; fish 1
    // x - 120 to x + 130 and y - 75 to y + 55. Touching edges count.
    struct Case {
        int fish;
        eng::Vec2 at;
        bool caught;
    };
    const Case cases[] = {
        {0, {90, 548}, true},   {0, {89, 548}, false},  {0, {530, 548}, true}, {0, {531, 548}, false},
        {0, {320, 678}, true},  {0, {320, 679}, false}, {0, {320, 428}, true}, {0, {320, 427}, false},
        {1, {540, 548}, true},  {1, {541, 548}, false}, {1, {320, 688}, true}, {1, {320, 689}, false},
        {3, {320, 427}, false}, {3, {320, 428}, true},  {2, {90, 700}, false}, {2, {90, 678}, true},
    };
    for (const Case& c : cases) {
        freshEngine(11);
        startCalm();
        fish(c.fish)->setPosition(c.at);
        frames(3);
        EXPECT_EQ(caught(), c.caught) << "fish " << c.fish << " at " << c.at.x << ", " << c.at.y;
    }
}

TEST_F(FishGameTest, FoodIsBittenWhereItsSmallBoxMeetsThePlayers) {
    // A food reaches x - 30 to x + 40 and y - 35 to y + 15.
    const std::pair<eng::Vec2, bool> cases[] = {
        {{450, 548}, true}, {{451, 548}, false}, {{180, 548}, true}, {{179, 548}, false},
        {{320, 648}, true}, {{320, 649}, false}, {{320, 468}, true}, {{320, 467}, false},
    };
    for (const auto& [at, bitten] : cases) {
        freshEngine(11);
        startCalm();
        // A food that comes up right on the fish is eaten at once; the next one is the test's.
        ASSERT_TRUE(until([this] { return foodShown() >= 0; }, 8));
        std::string before = eatenText();
        eng::Sprite* shown = food(foodShown());
        shown->setPosition(at);
        frames(2);
        EXPECT_EQ(!shown->visible(), bitten) << at.x << ", " << at.y;
        EXPECT_EQ(eatenText() != before, bitten) << at.x << ", " << at.y;
    }
}

TEST_F(FishGameTest, EachSwallowGrowsTheBoxLeftAndDownWhateverTheFishsScale) {
    // Fish 0 at x reaches x + 130 on the left of the player, y + 55 below it, x - 110
    // on its right and y - 65 above it.
    struct Case {
        int bites;
        eng::Vec2 at;
        bool caught;
    };
    const Case cases[] = {
        {1, {88, 548}, true},  {1, {87, 548}, false},  {3, {84, 548}, true},  {3, {83, 548}, false},
        {3, {320, 422}, true}, {3, {320, 421}, false}, {3, {530, 548}, true}, {3, {531, 548}, false},
        {3, {320, 678}, true}, {3, {320, 679}, false},
    };
    for (const Case& c : cases) {
        freshEngine(11);
        startCalm();
        for (int i = 0; i < c.bites; ++i) ASSERT_TRUE(feed());
        seconds(0.15);
        // Swallowed: the next food is a second or more away.
        player()->setPosition(kCentre);
        fish(0)->setPosition(c.at);
        frames(2);
        EXPECT_EQ(caught(), c.caught) << c.bites << " bites, fish at " << c.at.x << ", " << c.at.y;
    }
}

TEST_F(FishGameTest, TheFishGrowsByAHalfBiteEachTimeFromSevenTenths) {
    startCalm();
    EXPECT_FLOAT_EQ(player()->scale(), 0.5f);
    ASSERT_TRUE(feed());
    EXPECT_FLOAT_EQ(player()->scale(), 0.65f);
    seconds(0.15);
    EXPECT_FLOAT_EQ(player()->scale(), 0.75f);
    ASSERT_TRUE(feed());
    ASSERT_TRUE(feed());
    seconds(0.15);
    EXPECT_NEAR(player()->scale(), 0.85f, 1e-5);
    EXPECT_EQ(eatenText(), "3");
}

TEST_F(FishGameTest, ABiteLocksOutCatchesAndBitesUntilItIsSwallowed) {
    startCalm();
    ASSERT_TRUE(feed());
    // Another fish and another food over the player while the bite is swallowed.
    fish(2)->setPosition(kFeedingSpot);
    food(1)->setPosition(kFeedingSpot);
    food(1)->setVisible(true);
    seconds(0.05);
    EXPECT_FALSE(caught());
    EXPECT_EQ(eatenText(), "1");
    EXPECT_TRUE(food(1)->visible());
    seconds(0.1);
    EXPECT_TRUE(caught());
}

TEST_F(FishGameTest, OnlyTheFirstMoveOfATouchSteersAndFartherTakesLonger) {
    startCalm();
    // Before the first food the last touch x is 0: a move to the left of the fish
    // still faces right.
    engine_->director().queueTouch(eng::TouchPhase::Began, {300, 300});
    frames(1);
    engine_->director().queueTouch(eng::TouchPhase::Moved, {320, 300});
    frames(1);
    engine_->director().queueTouch(eng::TouchPhase::Moved, {100, 900});
    frames(1);
    seconds(0.5);
    EXPECT_NEAR(player()->position().x, 320, 0.01);
    EXPECT_NEAR(player()->position().y, 300, 0.01);
    EXPECT_FALSE(player()->flipX());
    engine_->director().queueTouch(eng::TouchPhase::Ended, {100, 900});
    frames(1);
    // From x 320: 200 away is 0.5 s, 201 is 1 s; left of the last touch faces left.
    struct Case {
        eng::Vec2 to;
        double seconds;
        bool facesLeft;
    };
    const Case cases[] = {
        {{520, 300}, 0.5, false}, {{319, 300}, 1.0, true}, {{120, 300}, 0.5, true}, {{620, 300}, 1.0, false}};
    for (const Case& c : cases) {
        float fromX = player()->position().x;
        steer(c.to, c.to);
        EXPECT_EQ(player()->flipX(), c.facesLeft) << c.to.x;
        seconds(c.seconds - 3 * kFrame);
        EXPECT_GT(std::abs(player()->position().x - c.to.x), 0.01) << "from " << fromX << " to " << c.to.x;
        seconds(2 * kFrame);
        EXPECT_NEAR(player()->position().x, c.to.x, 0.01) << "from " << fromX << " to " << c.to.x;
    }
}

TEST_F(FishGameTest, TheBoardPaysOneCoinAFoodAndScoresHalfAgainFromTwo) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Pending coins before and after; stored values at the ends of the range are held there.
    struct Case {
        int foods;
        int score;
        std::int32_t before;
        std::int32_t after;
    };
    const Case cases[] = {{0, 0, 7, 7},           {1, 1, 7, 8},           {2, 3, 7, 9},   {3, 4, 7, 10},
                          {3, 4, kMax - 1, kMax}, {1, 1, kMin, kMin + 1}, {2, 3, -5, -3}, {0, 0, kMin, kMin}};
    for (const Case& c : cases) {
        freshEngine(11);
        engine_->settings().setInt(keys::kPending, c.before);
        startCalm();
        for (int i = 0; i < c.foods; ++i) ASSERT_TRUE(feed()) << i;
        player()->setPosition(kFeedingSpot);
        ASSERT_TRUE(until([this] { return secondsText() == "0"; }, 60));
        EXPECT_FALSE(board()->visible());
        EXPECT_EQ(pending(), c.before);
        seconds(2.1);
        EXPECT_FALSE(board()->visible());
        seconds(0.15);
        ASSERT_TRUE(board()->visible());
        EXPECT_EQ(coinsText(), std::to_string(c.foods));
        EXPECT_EQ(pending(), c.after) << c.foods << " foods on " << c.before;
        // The score counts up one every 0.2 s.
        EXPECT_EQ(scoreText(), c.score > 0 ? "1" : "0");
        seconds(0.2 * c.score + 0.1);
        EXPECT_EQ(scoreText(), std::to_string(c.score)) << c.foods << " foods";
        seconds(3);
        EXPECT_EQ(scoreText(), std::to_string(c.score));
        EXPECT_EQ(pending(), c.after);
    }
}

TEST_F(FishGameTest, FishSetOffAtOneHeightTurnAtEachEndAndMoveTheirBubbles) {
    engine_->director().runWithScene(miniPlay7::createScene());
    player()->setPosition(kFeedingSpot);
    auto bubbles = [this](int i) {
        return dynamic_cast<eng::ParticleSystem*>(fish(i)->children().front().get())->position();
    };
    const eng::Vec2 mirrored[4] = {{20, 298}, {-240, 263}, {-90, 273}, {-90, 273}};
    const eng::Vec2 unmirrored[4] = {{-250, 298}, {-140, 263}, {-240, 273}, {-240, 273}};
    frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(fish(i)->flipX());
    seconds(1.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(fish(i)->flipX()) << i;
        EXPECT_EQ(bubbles(i), mirrored[i]) << i;
    }
    // Each reaches its far end after one of the swim durations, all at one height,
    // and turns there.
    const float farX[4] = {820, -180, 820, 820};
    double arrived[4] = {0, 0, 0, 0};
    float height = -1;
    for (int f = 0; f < 11 * 60; ++f) {
        frames(1);
        for (int i = 0; i < 4; ++i) {
            if (arrived[i] > 0 || fish(i)->position().x != farX[i]) continue;
            arrived[i] = engine_->director().time();
            if (height < 0) height = fish(i)->position().y;
            EXPECT_EQ(fish(i)->position().y, height) << i;
            EXPECT_GE(height, 75);
            EXPECT_LE(height, 1020);
            EXPECT_FALSE(fish(i)->flipX()) << i;
            EXPECT_EQ(bubbles(i), unmirrored[i]) << i;
        }
    }
    for (int i = 0; i < 4; ++i) {
        double trip = arrived[i] - 1.0;
        double nearest = std::round(trip);
        EXPECT_NEAR(trip, nearest, 2 * kFrame) << i;
        EXPECT_GE(nearest, 5) << i;
        EXPECT_LE(nearest, 9) << i;
    }
}

TEST_F(FishGameTest, AnUneatenFoodGoesAfterFifteenSecondsAndOneOtherComesUp) {
    startCalm();
    player()->setPosition(kFeedingSpot);
    ASSERT_TRUE(until([this] { return foodShown() >= 0; }, 2.5));
    seconds(13.9);
    EXPECT_EQ(foodsShownNow(), 1);
    seconds(0.2);
    EXPECT_EQ(foodsShownNow(), 0);
    seconds(0.85);
    EXPECT_EQ(foodsShownNow(), 0);
    EXPECT_TRUE(until([this] { return foodShown() >= 0; }, 4.2));
    // One at a time to the end.
    while (secondsText() != "0") {
        frames(1);
        ASSERT_LE(foodsShownNow(), 1) << engine_->director().time();
    }
}

TEST_F(FishGameTest, AFoodEatenInItsLastSecondBringsOneNextFoodThatCanBeEatenToo) {
    // Whichever food comes first: food 0 also carries the lifetime count.
    bool firstWasFood0 = false, firstWasOther = false;
    for (std::uint32_t seed = 1; seed <= 12 && !(firstWasFood0 && firstWasOther); ++seed) {
        freshEngine(seed);
        startCalm();
        player()->setPosition(kFeedingSpot);
        ASSERT_TRUE(until([this] { return foodShown() >= 0; }, 2.5));
        (foodShown() == 0 ? firstWasFood0 : firstWasOther) = true;
        seconds(13.95);
        ASSERT_TRUE(feed()) << "seed " << seed;
        for (int f = 0; f < 6 * 60; ++f) {
            frames(1);
            ASSERT_LE(foodsShownNow(), 1) << "seed " << seed;
        }
        ASSERT_TRUE(feed()) << "seed " << seed;
        EXPECT_EQ(eatenText(), "2") << "seed " << seed;
    }
    EXPECT_TRUE(firstWasFood0 && firstWasOther);
}

TEST_F(FishGameTest, AnEndDuringASwallowPaysOnceAndNothingComesAfterIt) {
    // The bite that the end interrupts must be on a food other than food 0 (the end
    // stops food 0 with it). Seeds are tried until one keeps such a food to the end.
    bool tested = false;
    for (std::uint32_t seed = 1; seed <= 20 && !tested; ++seed) {
        freshEngine(seed);
        engine_->settings().setInt(keys::kPending, 40);
        startCalm();
        player()->setPosition(kFeedingSpot);
        // From 46 s on, food 0 is eaten whenever it shows; another one is kept.
        ASSERT_TRUE(until([this] { return secondsText() == "14"; }, 47));
        while (secondsText() != "1") {
            if (foodShown() == 0) {
                ASSERT_TRUE(feed());
            }
            frames(1);
        }
        seconds(0.95);
        if (foodShown() <= 0) continue;
        tested = true;
        ASSERT_TRUE(feed());
        std::string eaten = eatenText();
        int n = std::stoi(eaten);
        frames(6);
        ASSERT_EQ(secondsText(), "0");
        // Once the board is up, a fish stays on the sunken fish: a watcher that the
        // swallow unlocked would catch it and pay again.
        for (int f = 0; f < 8 * 60; ++f) {
            if (board()->visible()) fish(0)->setPosition(player()->position());
            frames(1);
            ASSERT_EQ(foodsShownNow(), 0) << engine_->director().time();
        }
        EXPECT_TRUE(board()->visible());
        EXPECT_EQ(eatenText(), eaten);
        EXPECT_EQ(coinsText(), eaten);
        EXPECT_EQ(scoreText(), std::to_string(n < 2 ? n : n + n / 2));
        EXPECT_EQ(pending(), 40 + n);
    }
    EXPECT_TRUE(tested);
}

TEST_F(FishGameTest, LeavingWhileTheFishSinksGrantsNothing) {
    engine_->settings().setInt(keys::kPending, 5);
    startCalm();
    ASSERT_TRUE(feed());
    seconds(0.2);
    fish(0)->setPosition(player()->position());
    frames(2);
    ASSERT_TRUE(caught());
    seconds(1.0);
    engine_->director().queueTouch(eng::TouchPhase::Began, {300, 948});
    frames(1);
    engine_->director().queueTouch(eng::TouchPhase::Ended, {300, 948});
    frames(1);
    seconds(4);
    ASSERT_NE(engine_->director().runningScene(), nullptr);
    EXPECT_EQ(game(), nullptr);
    EXPECT_EQ(pending(), 5);
}

TEST(FishHitBoxes, MovingBoxesMeetWhenTheirPathsFirstOverlapHoweverShortly) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // Box a, 100 x 100 at the origin, against box b; speeds in points a second.
    const eng::Rect a{0, 0, 100, 100};
    struct Case {
        const char* what;
        fishbox::Velocity va;
        eng::Rect b;
        fishbox::Velocity vb;
        double meets;
    };
    const Case cases[] = {
        {"overlapping, still", {}, {50, 50, 100, 100}, {}, 0},
        {"touching at an edge, still", {}, {100, 0, 50, 50}, {}, 0},
        {"touching at a corner, moving apart", {-10, -10}, {100, 100, 50, 50}, {}, 0},
        {"apart, still", {}, {101, 0, 50, 50}, {}, kNever},
        {"a closes in", {100, 0}, {300, 0, 100, 100}, {}, 2.0},
        {"both close in", {100, 0}, {300, 0, 100, 100}, {-100, 0}, 1.0},
        {"b comes from below", {}, {0, -150, 100, 100}, {0, 50}, 1.0},
        {"moving apart", {-100, 0}, {300, 0, 100, 100}, {}, kNever},
        {"side by side, same speed", {30, 0}, {150, 0, 100, 100}, {30, 0}, kNever},
        {"passing above", {100, 0}, {300, 101, 100, 100}, {}, kNever},
        // Down and to the right across b's top-left corner: x overlaps from 1.0 s to
        // 2.5 s, y from 2.49 s to 3.99 s: 10 ms together.
        {"grazing a corner", {100, -100}, {200, -299, 50, 50}, {}, 2.49},
        // The same 20 ms later: y overlaps from 2.51 s, after x has ended.
        {"just missing a corner", {100, -100}, {200, -301, 50, 50}, {}, kNever},
    };
    for (const Case& c : cases) {
        double t = fishbox::firstMeeting(a, c.va, c.b, c.vb);
        if (c.meets == kNever)
            EXPECT_EQ(t, kNever) << c.what;
        else
            EXPECT_NEAR(t, c.meets, 1e-9) << c.what;
        // Seen from the other box, the meeting is the same.
        EXPECT_EQ(fishbox::firstMeeting(c.b, c.vb, a, c.va), t) << c.what << ", the other way round";
    }
}

TEST_F(FishGameTest, ABiteOrACatchComesWhereThePathsFirstMeetAtEveryFrameRate) {
    // Steered at 2.5 s in 0.5 s, the player's box grazes a food's or fish 0's corner for
    // about 3.5 ms, between two frames at 30 and at 60 fps.
    struct Case {
        const char* what;
        eng::Vec2 from;
        eng::Vec2 to;
        bool food;
        eng::Vec2 other;
        double meets;
    };
    const Case cases[] = {
        // The bottom-left corner of the player's box over the food's top-right corner
        // (340, 315): y from 168 / 370 s, while x lasts to 183 / 400 s.
        {"a food", {257, 548}, {457, 363}, true, {300, 300}, 2.5 + 168.0 / 370},
        // Its bottom-right corner under the fish's top-left corner (490, 355): x from
        // 182 / 400 s, while y lasts to 188 / 410 s.
        {"fish 0", {208, 232}, {408, 437}, false, {600, 300}, 2.5 + 182.0 / 400},
    };
    for (const Case& c : cases) {
        for (int fps : {30, 60, 240}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << fps << " fps");
            freshEngine(11);
            frame_ = 1.0 / fps;
            startCalm();
            runTo(2.4);
            ASSERT_GE(foodShown(), 0);
            food(foodShown())->setPosition(c.food ? c.other : kAway);
            if (!c.food) fish(0)->setPosition(c.other);
            player()->setPosition(c.from);
            engine_->director().queueTouch(eng::TouchPhase::Began, c.to);
            frames(1);
            runTo(2.5 - frame_);
            // Delivered with the frame that ends at 2.5 s.
            engine_->director().queueTouch(eng::TouchPhase::Moved, c.to);
            frames(1);
            engine_->director().queueTouch(eng::TouchPhase::Ended, c.to);
            frames(1);
            if (c.food) {
                // What the bite starts counts from the meeting: the swallow 0.1 s later.
                double swallowed = -1;
                while (swallowed < 0 && engine_->director().time() < 3.5) {
                    frames(1);
                    if (player()->scale() > 0.7f) swallowed = engine_->director().time();
                }
                EXPECT_EQ(eatenText(), "1");
                EXPECT_GE(swallowed, c.meets + 0.1 - 1e-9);
                EXPECT_LT(swallowed, c.meets + 0.1 + frame_ - 1e-9);
            } else {
                // Caught where the paths met: the fish rises 50 points from there and waits.
                runTo(3.5);
                EXPECT_TRUE(caught());
                double t = c.meets - 2.5;
                eng::Vec2 met{static_cast<float>(c.from.x + 400 * t), static_cast<float>(c.from.y + 410 * t)};
                EXPECT_NEAR(player()->position().x, met.x, 0.01);
                EXPECT_NEAR(player()->position().y, met.y + 50, 0.01);
                EXPECT_EQ(secondsText(), "57");
            }
        }
    }
}

TEST_F(FishGameTest, TheEndStopsASwimmingFishWhereItIsAtThatMoment) {
    for (int fps : {30, 60, 240}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        freshEngine(11);
        frame_ = 1.0 / fps;
        startCalm();
        runTo(58.7);
        if (foodShown() >= 0) food(foodShown())->setPosition(kAway);
        player()->setPosition({100, 548});
        engine_->director().queueTouch(eng::TouchPhase::Began, {300, 548});
        runTo(58.8 - frame_);
        engine_->director().queueTouch(eng::TouchPhase::Moved, {300, 548});
        frames(1);
        // 400 points a second from 58.8 s; the end at 59 s, then 50 points up in 0.2 s.
        runTo(59.5);
        EXPECT_EQ(secondsText(), "0");
        EXPECT_NEAR(player()->position().x, 180, 0.01);
        EXPECT_NEAR(player()->position().y, 598, 0.01);
    }
}

} // namespace
