/*
 * Runs actions on nodes under a fixed frame clock and compares position, visibility, rotation and
 * call-back counts with values worked out by adding up frame lengths. The set-up makes a running
 * scene with one node; an action given to runAction then advances as frames() or step() moves the
 * director on. Several tables of cases add a node for each row and remove it at the end of the
 * row, so that one row's leftovers cannot disturb the next. Much of the checking is about time
 * that does not divide evenly into frames: who gets the remainder, and in which frame something
 * ends.
 */
#include "EngineFixture.h"

#include "engine/Actions.h"

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace eng;
using enginetest::EngineFixture;

namespace {

class ActionsTest : public EngineFixture {
  protected:
    // The base set-up has to come first, because runScene needs its engine. The scene goes to the
    // director and the node to the scene, so the two pointers kept here are borrowed.
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
        node_ = scene_->addChild(std::make_unique<Node>());
    }
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

TEST_F(ActionsTest, SequenceHandsOvershootToItsNextStep) {
    node_->runAction(sequence(delay(0.25), moveBy(0.5, {100, 0})));
    // At 0.3 s the move has had the 0.05 s the delay did not use.
    frames(3, 0.1);
    // 0.05 s is a tenth of the 0.5 s move, hence 10 of 100. If the delay kept its leftover, x
    // would still be 0.
    EXPECT_NEAR(node_->position().x, 10, 1e-3);
    frames(4, 0.1);
    EXPECT_NEAR(node_->position().x, 90, 1e-3);
    frames(1, 0.1);
    // The eighth frame reaches 0.8 s, past the end at 0.75 s. The move must stop at exactly 100
    // instead of running on to 110.
    EXPECT_EQ(node_->position(), (Vec2{100, 0}));
    EXPECT_EQ(node_->runningActionCount(), 0u);
}

struct RoundsCase {
    double body;
    double dt;
    int rounds;
    // For example, 0.1 s at 60 frames a second is 6 frames a round, so 18 rounds end in frame 108.
    // With 1 s frames, 1.8 s of rounds end in frame 2.
    int lastFrame; // the frame in which the last round ends
};

// Lengths such as 0.1 and 1/60 have no exact binary form, so small errors could add up over the
// rounds and move the last one to a neighbouring frame. Stopping one frame short and then stepping
// once catches both directions.
TEST_F(ActionsTest, RepeatRunsExactlyItsRounds) {
    const RoundsCase cases[] = {
        {0.1, 1.0 / 60, 18, 108},   {0.05, 1.0 / 60, 50, 150}, {0.1, 1.0 / 30, 18, 54},
        {0.25, 1.0 / 144, 10, 360}, {0.1, 0.1, 50, 50},        {0.1, 1.0, 18, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "body " << c.body << " s, dt " << c.dt << ", " << c.rounds << " rounds");
        Node* n = scene_->addChild(std::make_unique<Node>());
        int done = 0;
        n->runAction(repeat(sequence(moveBy(c.body, {1, 0}), callFunc([&] { ++done; })), c.rounds));
        frames(c.lastFrame - 1, c.dt);
        EXPECT_LT(done, c.rounds);
        frames(1, c.dt);
        EXPECT_EQ(done, c.rounds);
        frames(100, c.dt);
        EXPECT_EQ(done, c.rounds);
        // Compared exactly: x is a whole number if every round ends on its full distance of 1.
        EXPECT_EQ(n->position().x, static_cast<float>(c.rounds));
        n->removeFromParent();
    }
}

struct ForeverCase {
    double body;
    double dt;
    int frames;
    int rounds;
};

TEST_F(ActionsTest, RepeatForeverRunsEveryRoundThatFitsInAFrame) {
    const ForeverCase cases[] = {
        {0.2, 1.0, 1, 5}, {0.2, 1.0, 3, 15}, {0.3, 1.0, 1, 3}, {0.3, 0.5, 2, 3}, {0.2, 1.0 / 60, 60, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "body " << c.body << " s, " << c.frames << " frames of " << c.dt);
        Node* n = scene_->addChild(std::make_unique<Node>());
        int rounds = 0;
        n->runAction(repeatForever(sequence(delay(c.body), callFunc([&] { ++rounds; }))));
        frames(c.frames, c.dt);
        EXPECT_EQ(rounds, c.rounds);
        n->removeFromParent();
    }
}

// A body of length zero uses up no frame time, so fitting in as many rounds as possible would have
// no end.
TEST_F(ActionsTest, RepeatForeverRejectsABodyThatTakesNoTime) {
    EXPECT_THROW(repeatForever(callFunc([] {})), std::invalid_argument);
    EXPECT_THROW(repeatForever(sequence(show(), hide())), std::invalid_argument);
    EXPECT_THROW(repeatForever(delay(0)), std::invalid_argument);
    EXPECT_THROW(repeatForever(spawn()), std::invalid_argument);
    EXPECT_THROW(repeatForever(nullptr), std::invalid_argument);
    // A counted repeat of instant actions is fine: all its rounds run at once.
    int calls = 0;
    node_->runAction(repeat(callFunc([&] { ++calls; }), 3));
    frames(1);
    EXPECT_EQ(calls, 3);
}

struct InstantCase {
    double wait;
    double dt;
    // The wait divided by dt, rounded up: 3 s in frames of 0.7 s gives 5, since four frames reach
    // just 2.8 s.
    int frame; // the first frame whose end reaches `wait`
};

TEST_F(ActionsTest, InstantActionRunsOnceInTheFrameThatReachesItsTime) {
    const InstantCase cases[] = {
        {3, 1.0 / 30, 90}, {3, 1.0 / 60, 180},  {3, 1.0 / 144, 432}, {3, 1.0 / 240, 720},
        {3, 0.7, 5},       {0.5, 1.0 / 60, 30}, {0.1, 0.1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wait " << c.wait << " s, dt " << c.dt);
        Node* n = scene_->addChild(std::make_unique<Node>());
        std::vector<int> firedIn;
        int frame = 0;
        n->runAction(sequence(moveBy(c.wait, {10, 0}), callFunc([&] { firedIn.push_back(frame); })));
        // The call-back holds `frame` by reference and records the step under way, so the loop
        // steps the director itself. The 60 extra frames would show a second firing.
        for (frame = 1; frame <= c.frame + 60; ++frame) director().step(c.dt);
        EXPECT_EQ(firedIn, std::vector<int>{c.frame});
        n->removeFromParent();
    }
}

// Frame 30 is the first to reach 0.5 s and frame 60 the first to reach 1.0 s, so each change is
// checked one frame before and right at its time.
TEST_F(ActionsTest, ShowAndHideInASequenceHappenAtTheirTime) {
    node_->runAction(sequence(delay(0.5), hide(), delay(0.5), show()));
    frames(29);
    EXPECT_TRUE(node_->visible());
    frames(1);
    EXPECT_FALSE(node_->visible());
    frames(29);
    EXPECT_FALSE(node_->visible());
    frames(1);
    EXPECT_TRUE(node_->visible());
}

// What a call-back does to the node running it.
struct SelfHarm {
    const char* name;
    std::function<void(Node*)> act;
};

// Where the call-back sits: given it and a call-back that must not run after it.
struct Placement {
    const char* name;
    std::function<ActionPtr(ActionPtr harm, ActionPtr after)> build;
};

// The call-back acts on its node while that node's actions are being stepped, so the containers
// around it must notice and stop at once. In the repeated-alone placement `after` is dropped, and
// the proof is that harmed stays 1 out of 5.
TEST_F(ActionsTest, CallFuncThatStopsOrDestroysItsNodeEndsEverythingAfterIt) {
    const SelfHarm harms[] = {
        {"stops its actions", [](Node* n) { n->stopAllActions(); }},
        {"unschedules and stops", [](Node* n) { n->cleanupTree(); }},
        {"destroys its node", [](Node* n) { n->removeFromParent(); }},
        {"destroys its parent", [](Node* n) { n->parent()->removeFromParent(); }},
    };
    // A one-second frame would otherwise run many rounds of the repeats.
    const Placement placements[] = {
        {"deep in containers",
         [](ActionPtr harm, ActionPtr after) {
             return spawn(repeatForever(sequence(delay(0.1), std::move(harm), std::move(after))),
                          moveBy(1, {100, 0}));
         }},
        {"repeated alone", [](ActionPtr harm, ActionPtr) { return repeat(std::move(harm), 5); }},
        {"in a spawn",
         [](ActionPtr harm, ActionPtr after) { return spawn(std::move(harm), std::move(after)); }},
    };
    for (const auto& h : harms) {
        for (const auto& p : placements) {
            SCOPED_TRACE(testing::Message() << h.name << ", " << p.name);
            // The extra level lets a call-back destroy its node's parent without taking the scene
            // along.
            Node* holder = scene_->addChild(std::make_unique<Node>());
            Node* n = holder->addChild(std::make_unique<Node>());
            int harmed = 0;
            int after = 0;
            n->runAction(p.build(callFunc([&, n] {
                                     ++harmed;
                                     h.act(n);
                                 }),
                                 callFunc([&] { ++after; })));
            // A second action of the same node, due within the first one-second frame. Stopping
            // the node must end this one too, not just the action that called back.
            n->runAction(sequence(delay(0.5), callFunc([&] { ++after; })));
            frames(4, 1.0);
            EXPECT_EQ(harmed, 1);
            EXPECT_EQ(after, 0);
            scene_->removeChild(holder); // by address: it may be gone already
        }
    }
}

// Both actions change one position, so each must add its own share. A moveTo that set the whole
// position would wipe out the bob's y.
TEST_F(ActionsTest, MovesRunningTogetherAddUp) {
    // A slide-in and a bob.
    node_->runAction(moveTo(1, {300, 0}));
    node_->runAction(repeatForever(sequence(moveBy(0.25, {0, 20}), moveBy(0.25, {0, -20}))));
    // 0.25 s: a quarter of the slide, 75 of 300, and the top of the bob. After 45 more frames the
    // slide is done and the second bob is back at 0.
    frames(15);
    EXPECT_NEAR(node_->position().x, 75, 1e-3);
    EXPECT_NEAR(node_->position().y, 20, 1e-3);
    frames(45);
    EXPECT_NEAR(node_->position().x, 300, 1e-3);
    EXPECT_NEAR(node_->position().y, 0, 1e-3);
    frames(15);
    EXPECT_NEAR(node_->position().x, 300, 1e-3);
    EXPECT_NEAR(node_->position().y, 20, 1e-3);
}

// Distance between two angles, the short way round.
float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    // 350 and 10 differ by 340, which is 20 the other way round.
    return std::min(d, 360 - d);
}

struct TurnCase {
    float from;
    float to;
    float halfway;
};

// From 0 to 270 the short way is 90 backwards, so halfway is -45, the same angle as 315. From 750,
// two turns and 30, to 0 it passes 15.
TEST_F(ActionsTest, RotateToTurnsTheShortWay) {
    const TurnCase cases[] = {
        {350, 10, 0}, {10, 350, 0}, {0, 90, 45}, {0, 270, 315}, {750, 0, 15}, {-30, 30, 0}, {-350, 20, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        node_->setRotation(c.from);
        node_->runAction(rotateTo(1, c.to));
        frames(30);
        EXPECT_LT(angleGap(node_->rotation(), c.halfway), 1e-2) << "halfway at " << node_->rotation();
        frames(30);
        EXPECT_LT(angleGap(node_->rotation(), c.to), 1e-2) << "ended at " << node_->rotation();
    }
}

TEST_F(ActionsTest, BlinkBlinksItsTimesAndRestoresVisibility) {
    for (bool initially : {true, false}) {
        for (int times : {1, 3}) {
            SCOPED_TRACE(testing::Message()
                         << (initially ? "visible" : "hidden") << ", " << times << " times");
            node_->setVisible(initially);
            node_->runAction(blink(0.6, times));
            int spells = 0; // runs of frames with visibility changed
            bool was = initially;
            for (int i = 0; i < 36; ++i) {
                frames(1);
                // Counts the step from the initial state into the changed one, so a spell of
                // several frames counts once. The 36 frames are exactly the blink's 0.6 s.
                if (node_->visible() != initially && was == initially) ++spells;
                was = node_->visible();
            }
            EXPECT_EQ(spells, times);
            EXPECT_EQ(node_->visible(), initially);
            EXPECT_EQ(node_->runningActionCount(), 0u);
        }
    }
}

struct SpawnCase {
    double dt;
    int frames;
    float x; // short part 30 + what the next step had of the leftover
};

// The leftover counts from the longest part. In one 0.6 s frame that is 0.1 s, adding 20 to the
// 30; the short part's 0.3 s would wrongly give 90.
TEST_F(ActionsTest, SpawnEndsWithItsLongestPartAndHandsBackItsLeftover) {
    const SpawnCase cases[] = {{0.2, 3, 50}, {0.6, 1, 50}, {0.1, 6, 50}, {0.25, 3, 80}, {0.1, 5, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.dt);
        Node* n = scene_->addChild(std::make_unique<Node>());
        auto both = spawn(moveBy(0.3, {30, 0}), moveBy(0.5, {0, 50}));
        EXPECT_DOUBLE_EQ(both->duration(), 0.5);
        n->runAction(sequence(std::move(both), moveBy(0.5, {100, 0})));
        frames(c.frames, c.dt);
        EXPECT_NEAR(n->position().x, c.x, 1e-3);
        EXPECT_NEAR(n->position().y, 50, 1e-3);
        n->removeFromParent();
    }
}

} // namespace
