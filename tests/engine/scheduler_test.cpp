#include "EngineFixture.h"

#include "engine/Actions.h"

#include <functional>

using namespace eng;
using enginetest::EngineFixture;

namespace {

using SchedulerTest = EngineFixture;

struct TimerCase {
    double interval;
    double dt;
    int frames;
    int fires;
};

TEST_F(SchedulerTest, TimerCarriesOvershootIntoItsNextFiring) {
    const TimerCase cases[] = {
        {0.2, 1.0, 1, 5},   {0.2, 1.0 / 60, 60, 5},       {0.2, 1.0 / 60, 59, 4},     {0.2, 0.3, 2, 3},
        {0.25, 0.1, 10, 4}, {1.0 / 3, 1.0 / 144, 144, 3}, {0.5, 1.0 / 30, 3000, 200},
    };
    Scene* scene = runScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "every " << c.interval << " s, " << c.frames << " frames of " << c.dt);
        Node* n = scene->addChild(std::make_unique<Node>());
        int fires = 0;
        std::vector<double> given;
        n->schedule(
            [&](double dt) {
                ++fires;
                given.push_back(dt);
            },
            c.interval, "t");
        frames(c.frames, c.dt);
        EXPECT_EQ(fires, c.fires);
        for (double g : given) EXPECT_DOUBLE_EQ(g, c.interval);
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, TimerOfNoIntervalRunsEveryFrameWithItsTime) {
    Node* n = runScene()->addChild(std::make_unique<Node>());
    std::vector<double> given;
    n->schedule([&](double dt) { given.push_back(dt); }, 0, "every");
    director().step(0.1);
    director().step(0.25);
    EXPECT_EQ(given, (std::vector<double>{0.1, 0.25}));
}

TEST_F(SchedulerTest, TimerKeyReplacesAndUnscheduleStopsAtOnce) {
    Node* n = runScene()->addChild(std::make_unique<Node>());
    std::vector<std::string> log;
    n->schedule([&](double) { log.push_back("first"); }, 0.2, "k");
    n->schedule([&](double) { log.push_back("second"); }, 0.2, "k");
    // Unscheduled from its own call-back: a long frame fires it no more.
    n->schedule(
        [&](double) {
            log.push_back("once");
            n->unschedule("once");
        },
        0.1, "once");
    frames(1, 0.5);
    EXPECT_EQ(enginetest::joined(log), "once, second, second");
}

TEST_F(SchedulerTest, TimerThatDestroysItsNodeFiresNoMore) {
    Scene* scene = runScene();
    Node* n = scene->addChild(std::make_unique<Node>());
    int fires = 0;
    int moved = 0;
    n->schedule(
        [&](double) {
            ++fires;
            n->removeFromParent();
        },
        0.1, "t");
    n->runAction(sequence(delay(0.2), callFunc([&] { ++moved; })));
    frames(3, 1.0);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(moved, 0);
    EXPECT_TRUE(scene->children().empty());
}

// Ways of getting a waiting node into a running scene.
struct EnterCase {
    const char* name;
    bool loose; // the node is in no tree, else in a scene that is not running
    std::function<void(Director&, std::unique_ptr<Scene>&, Scene*, std::unique_ptr<Node>&)> enter;
};

TEST_F(SchedulerTest, ActionsAndTimersWaitUntilTheirNodeRuns) {
    const EnterCase cases[] = {
        {"scene run", false,
         [](Director& d, std::unique_ptr<Scene>& scene, Scene*, std::unique_ptr<Node>&) {
             d.runWithScene(std::move(scene));
         }},
        {"scene set running by hand", false,
         [](Director&, std::unique_ptr<Scene>& scene, Scene*, std::unique_ptr<Node>&) {
             scene->setRunningTree(true);
         }},
        {"node added to the running scene", true,
         [](Director&, std::unique_ptr<Scene>&, Scene* s, std::unique_ptr<Node>& loose) {
             s->addChild(std::move(loose));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartEngine();
        std::unique_ptr<Scene> scene = makeScene("S");
        Scene* s = scene.get();
        auto loose = std::make_unique<Node>();
        Node* n = loose.get();
        if (c.loose)
            director().runWithScene(std::move(scene));
        else
            n = s->addChild(std::make_unique<Node>());
        n->setPosition(10, 0);
        int fires = 0;
        n->runAction(moveTo(1, {110, 0}));
        n->schedule([&](double) { ++fires; }, 0.1, "t");
        frames(90);
        EXPECT_EQ(n->position(), (Vec2{10, 0}));
        EXPECT_EQ(fires, 0);

        c.enter(director(), scene, s, loose);
        frames(30);
        EXPECT_NEAR(n->position().x, 60, 1e-3);
        EXPECT_EQ(fires, 5);
    }
}

} // namespace

// Actions that a call-back starts begin at the call-back's moment, not a frame later,
// so a chain of call-backs keeps exact time at any frame rate.
TEST_F(SchedulerTest, ActionsStartedByCallBacksBeginAtTheirMoment) {
    for (int fps : {30, 60, 240}) {
        restartEngine();
        enginetest::NamedScene* scene = runScene();
        auto* mover = scene->addChild(std::make_unique<eng::Node>());
        int hops = 0;
        // Every 0.25 s a call-back starts the next hop; the last one starts a move.
        std::function<void()> hop = [&] {
            if (++hops < 4) {
                scene->runAction(eng::sequence(eng::delay(0.25), eng::callFunc(hop)));
                return;
            }
            mover->runAction(eng::moveBy(0.5, {100, 0}));
        };
        scene->runAction(eng::sequence(eng::delay(0.25), eng::callFunc(hop)));
        frames(fps * 1, 1.0 / fps); // 1 s: four hops, then the move starts at exactly 1 s
        EXPECT_EQ(hops, 4) << fps << " fps";
        frames(fps / 5, 1.0 / fps); // 0.2 s into the move
        EXPECT_NEAR(mover->position().x, 40, 1e-3) << fps << " fps";
    }
}

// A timer's call-back starts its actions at the firing's moment too.
TEST_F(SchedulerTest, ActionsStartedByATimerBeginAtTheFiring) {
    enginetest::NamedScene* scene = runScene();
    auto* mover = scene->addChild(std::make_unique<eng::Node>());
    bool fired = false;
    scene->schedule(
        [&](double) {
            if (fired) return;
            fired = true;
            mover->runAction(eng::moveBy(1.0, {100, 0}));
        },
        0.3, "start");
    frames(1, 0.5); // fires at 0.3, leaving 0.2 s of the frame to the move
    EXPECT_NEAR(mover->position().x, 20, 1e-3);
}

namespace {

// What waits for its node to run starts then, from the node's state at that moment: a
// node placed, scaled, turned or faded after its action was given but before it runs
// goes from there, and a move to a place ends at that place.
struct WaitingStart {
    const char* name;
    std::function<ActionPtr()> action;
    std::function<void(Node&)> setWhileWaiting;
    std::function<float(const Node&)> read;
    float half, end; // half-way through the 1 s action, and at its end
};

TEST_F(SchedulerTest, AnActionGivenBeforeItsNodeRunsStartsFromTheNodeAsItIsThen) {
    const WaitingStart cases[] = {
        {"move to",
         [] {
             return moveTo(1, {110, 0});
         },
         [](Node& n) { n.setPosition(50, 0); }, [](const Node& n) { return n.position().x; }, 80, 110},
        {"move to in a sequence",
         [] {
             return sequence(moveTo(1, {110, 0}), delay(1));
         },
         [](Node& n) { n.setPosition(50, 0); }, [](const Node& n) { return n.position().x; }, 80, 110},
        {"move by",
         [] {
             return moveBy(1, {100, 0});
         },
         [](Node& n) { n.setPosition(50, 0); }, [](const Node& n) { return n.position().x; }, 100, 150},
        {"scale to", [] { return scaleTo(1, 3.0f); }, [](Node& n) { n.setScale(2); },
         [](const Node& n) { return n.scale(); }, 2.5f, 3},
        {"rotate to", [] { return rotateTo(1, 90); }, [](Node& n) { n.setRotation(60); },
         [](const Node& n) { return n.rotation(); }, 75, 90},
        {"fade to", [] { return fadeTo(1, 255); }, [](Node& n) { n.setOpacity(155); },
         [](const Node& n) { return static_cast<float>(n.opacity()); }, 205, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartEngine();
        Scene* s = runScene();
        auto loose = std::make_unique<Node>();
        Node* n = loose.get();
        n->setPosition(10, 0);
        n->setOpacity(55);
        n->runAction(c.action());
        frames(30);
        c.setWhileWaiting(*n);
        s->addChild(std::move(loose));
        frames(30);
        EXPECT_NEAR(c.read(*n), c.half, 1.0);
        frames(30);
        EXPECT_NEAR(c.read(*n), c.end, 1e-3);
    }
}

// Actions and timers of a node stop apart: stopping its actions leaves its timers
// firing, and taking its timers away leaves its actions running.
struct StopApart {
    const char* name;
    std::function<void(Node&)> stop;
    int firesAfter; // of 5 more firings due
    float xAfter;   // of 50 more points of the move
};

TEST_F(SchedulerTest, StoppingActionsLeavesTimersAndTheOtherWayRound) {
    const StopApart cases[] = {
        {"actions stopped", [](Node& n) { n.stopAllActions(); }, 5, 50},
        {"timers taken away", [](Node& n) { n.unscheduleAll(); }, 0, 100},
        {"the timer taken away by its key", [](Node& n) { n.unschedule("t"); }, 0, 100},
        {"another key taken away", [](Node& n) { n.unschedule("other"); }, 5, 100},
        {"both", [](Node& n) { n.cleanupTree(); }, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartEngine();
        Node* n = runScene()->addChild(std::make_unique<Node>());
        int fires = 0;
        n->runAction(moveBy(1, {100, 0}));
        n->schedule([&](double) { ++fires; }, 0.1, "t");
        frames(30);
        ASSERT_EQ(fires, 5);
        c.stop(*n);
        EXPECT_EQ(n->runningActionCount(), c.xAfter > 50 ? 1u : 0u);
        frames(30);
        EXPECT_EQ(fires - 5, c.firesAfter);
        EXPECT_NEAR(n->position().x, c.xAfter, 1e-3);
    }
}

} // namespace
