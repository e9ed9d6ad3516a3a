/*
 * Runs the director frame by frame and checks what a scene change does to time, input and the life
 * of scenes. A push, replace or pop is only a request: it waits until the running frame is over,
 * so the tests ask, run one frame to have it applied, and count the frames of the fade from there.
 * With frames of 1/60 s, a one-second fade takes 60 of them. Results are read from the names on
 * the stack, bottom first, the names of destroyed scenes in order, and a log of touches that the
 * listening scenes share.
 */
#include "EngineFixture.h"

#include "engine/Actions.h"
#include "engine/PicturePreloader.h"
#include "engine/Sprite.h"

#include <stb_image_write.h>

#include <functional>
#include <sstream>

using namespace eng;
using enginetest::EngineFixture;
using enginetest::joined;
using enginetest::NamedScene;

namespace {

// The touches and sprites of these tests all use this one point, so which scene answers is settled
// by the stack and not by where it was touched.
constexpr Vec2 kCentre{320, 548};

class DirectorTest : public EngineFixture {
  protected:
    // A scene whose touches are written to log_ under its name.
    std::unique_ptr<NamedScene> listeningScene(const std::string& name) {
        auto s = makeScene(name);
        listenOnNode(s.get(), name, log_);
        return s;
    }
    // Shared by the listening scenes of a test, so it shows the order of events across scenes as
    // well as who got them.
    std::vector<std::string> log_;
};

TEST_F(DirectorTest, ReplaceFreezesTheOutgoingSceneAndDestroysItAfterTheFade) {
    NamedScene* a = runScene("A");
    Node* an = a->addChild(std::make_unique<Node>());
    an->runAction(moveBy(10, {100, 0}));
    int aTicks = 0;
    // An interval of 0 ticks once a frame, which makes the counter a count of the frames the scene
    // lived through.
    a->schedule([&](double) { ++aTicks; }, 0, "tick");
    auto b = makeScene("B");
    Node* bn = b->addChild(std::make_unique<Node>());
    bn->runAction(moveBy(1, {100, 0}));
    int bTicks = 0;
    b->schedule([&](double) { ++bTicks; }, 0, "tick");

    frames(6);
    director().replaceScene(std::move(b), 1.0);
    frames(1); // the request is applied after this frame
    ASSERT_TRUE(director().inTransition());
    EXPECT_EQ(stackNames(), "B");
    // Taken after the frame that applies the request, because A still runs during that frame and
    // freezes only afterwards.
    const Vec2 frozen = an->position();
    const int ticksThen = aTicks;

    frames(30);
    EXPECT_EQ(an->position(), frozen);
    EXPECT_EQ(aTicks, ticksThen);
    EXPECT_NEAR(bn->position().x, 50, 1e-3);
    EXPECT_EQ(bTicks, 30);
    // 30 + 29 = 59 frames of the 60-frame fade, so A must still exist; the next frame ends the
    // fade and destroys it. Nothing may use a or an after that.
    frames(29);
    EXPECT_EQ(goneNames(), "");
    EXPECT_TRUE(director().inTransition());
    frames(1);
    EXPECT_EQ(goneNames(), "A");
    EXPECT_FALSE(director().inTransition());
}

TEST_F(DirectorTest, PushPausesTheSceneBelowAndPopResumesItExactly) {
    NamedScene* a = runScene("A");
    Node* an = a->addChild(std::make_unique<Node>());
    an->runAction(moveBy(1, {60, 0})); // one point a frame
    int aTicks = 0;
    an->schedule([&](double) { ++aTicks; }, 0.3, "t");
    frames(30);
    director().pushScene(makeScene("B"), 0.5);
    frames(1);
    // A moves in the frame that applies the push too: 30 + 1 steps of one point. Those 31 frames
    // are 0.5167 s, so the 0.3 s timer has fired once.
    EXPECT_NEAR(an->position().x, 31, 1e-3);
    EXPECT_EQ(aTicks, 1);

    // Four times the length of the 0.5 s fade, so A is seen to stand still while covered and not
    // just while B fades in.
    frames(120);
    EXPECT_EQ(stackNames(), "A B");
    EXPECT_FALSE(a->isRunning());
    EXPECT_NEAR(an->position().x, 31, 1e-3);
    EXPECT_EQ(aTicks, 1);

    director().popScene();
    frames(1);
    EXPECT_EQ(stackNames(), "A");
    EXPECT_EQ(goneNames(), "B");
    EXPECT_TRUE(a->isRunning());
    // The frame that applies the pop still belongs to B, so A has not moved yet.
    EXPECT_NEAR(an->position().x, 31, 1e-3);
    // The timer had 0.2167 s of its 0.3 s; it fires after 0.0833 s more, not 0.3.
    frames(4);
    EXPECT_EQ(aTicks, 1);
    frames(1);
    EXPECT_EQ(aTicks, 2);
    frames(23);
    EXPECT_NEAR(an->position().x, 59, 1e-3);
    EXPECT_EQ(an->runningActionCount(), 1u);
    frames(1);
    // Compared exactly: the action ends on its target, not on a sum of 60 rounded steps.
    EXPECT_EQ(an->position().x, 60);
    EXPECT_EQ(an->runningActionCount(), 0u);
}

TEST_F(DirectorTest, AFadeHandsTheIncomingFirstFrameToThePreloaderAndNamesTheScenesBelow) {
    const std::vector<unsigned char> pixels(8 * 8 * 4, 200);
    for (const char* name : {"a.png", "b.png", "hidden.png"})
        ASSERT_TRUE(stbi_write_png((assetsDir_ / name).c_str(), 8, 8, 4, pixels.data(), 8 * 4));
    NamedScene* a = runScene("A");
    addSprite(a, "a.png", kCentre, 0);
    auto b = makeScene("B");
    // The push takes ownership of B, so this pointer is kept for the checks that follow.
    NamedScene* bp = b.get();
    addSprite(bp, "b.png", kCentre, 0);
    addSprite(bp, "hidden.png", kCentre, 1)->setVisible(false);
    director().pushScene(std::move(b), 1.0);
    frames(1);
    // Only b.png is waiting: hidden.png belongs to an invisible sprite and would not be drawn in
    // B's first frame.
    const auto& waiting = engine_->preloader().waitingPictures();
    EXPECT_EQ(std::vector<std::string>(waiting.begin(), waiting.end()), std::vector<std::string>{"b.png"});

    DrawList list;
    director().buildDrawList(list); // the first half: A still shows
    EXPECT_EQ(list.scene, a->serial());
    EXPECT_EQ(list.covered, std::vector<std::uint64_t>{bp->serial()});
    // The 60 frames finish the fade. The same list is then filled again and names A alone as
    // covered, so what it held before does not pile up.
    frames(60);
    director().buildDrawList(list); // B over A, paused below
    EXPECT_EQ(list.scene, bp->serial());
    EXPECT_EQ(list.covered, std::vector<std::uint64_t>{a->serial()});
}

TEST_F(DirectorTest, SceneThatPopsItselfDuringItsPushFade) {
    NamedScene* a = runScene("A");
    listenOnNode(a, "A", log_);
    Node* an = a->addChild(std::make_unique<Node>());
    an->runAction(moveBy(1, {60, 0}));
    auto b = makeScene("B");
    int after = 0;
    // The delay ends on B's 30th frame, halfway through its own fade. The last step shows that the
    // sequence goes on after the request, since B is destroyed only once the frame is done.
    b->runAction(sequence(delay(0.5), callFunc([&] { director().popScene(); }), callFunc([&] { ++after; })));
    director().pushScene(std::move(b), 1.0);
    frames(1);
    frames(29);
    EXPECT_EQ(stackNames(), "A B");
    EXPECT_TRUE(director().inTransition());

    frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(stackNames(), "A");
    EXPECT_EQ(goneNames(), "B");
    EXPECT_FALSE(director().inTransition());
    frames(10);
    // One step in the frame that applied the push, none during B's 30 frames, then ten more: 11.
    EXPECT_NEAR(an->position().x, 11, 1e-3);
    tap(kCentre);
    EXPECT_EQ(joined(log_), "A began, A ended");
}

// One row of the table below: the requests as text, then the names expected on the stack, bottom
// first, and the names destroyed, oldest first.
struct RequestsCase {
    const char* requests; // asked by one handler in one frame
    const char* stack;
    const char* gone;
};

TEST_F(DirectorTest, RequestsOfOneFrameAreAppliedInOrder) {
    // Every request counts, even if its scene is replaced before it is ever seen: "replace B,
    // replace C" destroys A and then B. The last scene cannot be popped, so "pop" alone leaves A,
    // and "push B, pop, pop" ends with A as well.
    const RequestsCase cases[] = {
        {"replace B, push C", "B C", "A"},
        {"push B, pop", "A", "B"},
        {"replace B, replace C", "C", "A B"},
        {"push B, push C", "A B C", ""},
        {"push B, replace C", "A C", "B"},
        {"push B, pop, pop", "A", "B"},
        {"pop", "A", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requests);
        restartEngine();
        log_.clear();
        NamedScene* a = runScene("A");
        listenOnNode(a, "A", log_);
        a->runAction(callFunc([&] {
            std::istringstream in(c.requests);
            std::string kind, name;
            // Reads a word for the kind and, except for a pop, a second one for the name, dropping
            // a trailing comma from either. "replace B, push C" thus becomes replace with B, then
            // push with C, both within this one call.
            while (in >> kind) {
                if (kind.back() == ',') kind.pop_back();
                if (kind.starts_with("pop")) {
                    director().popScene();
                    continue;
                }
                in >> name;
                if (name.back() == ',') name.pop_back();
                if (kind == "replace")
                    director().replaceScene(listeningScene(name), 0.5);
                else
                    director().pushScene(listeningScene(name), 0.5);
            }
        }));
        settle();
        EXPECT_EQ(stackNames(), c.stack);
        EXPECT_EQ(goneNames(), c.gone);
        auto stack = director().stack();
        for (Scene* s : stack) EXPECT_EQ(s->isRunning(), s == stack.back());
        // Input goes to the top scene only, and is not left disabled.
        tap(kCentre);
        // The cast holds because every scene put on the stack here is made as a NamedScene.
        std::string top = static_cast<NamedScene*>(stack.back())->name();
        EXPECT_EQ(joined(log_), top + " began, " + top + " ended");
    }
}

TEST_F(DirectorTest, RequestDuringAFadeCompletesThatFadeFirst) {
    runScene("A");
    auto b = makeScene("B");
    b->runAction(sequence(delay(0.3), callFunc([&] { director().replaceScene(makeScene("C"), 0.5); })));
    director().replaceScene(std::move(b), 1.0);
    frames(1);
    // B's delay of 0.3 s is 18 frames. After 17 the first fade is still running and A is alive; on
    // the 18th B asks for C, and A is destroyed at once instead of after the remaining 42 frames.
    frames(17);
    EXPECT_EQ(goneNames(), "");
    frames(1);
    EXPECT_EQ(goneNames(), "A");
    EXPECT_EQ(stackNames(), "C");
    EXPECT_TRUE(director().inTransition());
    EXPECT_NEAR(director().transitionSeconds(), 0.5, 1e-9);
    settle();
    // B became the outgoing scene of the second fade and goes when that one ends.
    EXPECT_EQ(goneNames(), "A B");
}

TEST_F(DirectorTest, NoInputReachesAnySceneDuringTransitions) {
    NamedScene* a = runScene("A");
    listenOnNode(a, "A", log_);
    int keys = 0;
    auto keyCounter = [&](int) { ++keys; };
    input().addKeyListener(a, keyCounter);
    auto b = listeningScene("B");
    input().addKeyListener(b.get(), keyCounter);
    auto c = listeningScene("C");
    input().addKeyListener(c.get(), keyCounter);

    // Each change, then taps and keys all through its fade, then one tap after it.
    const std::function<void()> changes[] = {
        [&] { director().pushScene(std::move(b), 0.5); },
        [&] { director().replaceScene(std::move(c), 0.5); },
        [&] { director().popScene(); },
    };
    const char* expectedAfter[] = {"B began, B ended", "C began, C ended", "A began, A ended"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expectedAfter[i]);
        log_.clear();
        keys = 0;
        changes[i]();
        frames(1);
        // One input a frame, as they are delivered: a key, a press, a release, ...
        for (int k = 0; director().inTransition(); ++k) {
            if (k % 3 == 0)
                director().queueKeyReleased(kKeyBack);
            else
                director().queueTouch(k % 3 == 1 ? TouchPhase::Began : TouchPhase::Ended, kCentre);
            frames(1);
        }
        EXPECT_EQ(joined(log_), "");
        EXPECT_EQ(keys, 0);
        tap(kCentre);
        director().queueKeyReleased(kKeyBack);
        frames(1);
        // The exact log and the single key also show that input made during the fade was dropped,
        // not saved up and delivered after it.
        EXPECT_EQ(joined(log_), expectedAfter[i]);
        EXPECT_EQ(keys, 1);
    }
}

TEST_F(DirectorTest, QueuedInputGoesInOneItemAFrameAsAFingerMakesIt) {
    NamedScene* a = runScene("A");
    listenOnNode(a, "A", log_);
    std::vector<std::uint64_t> seenAt;
    director().setDeliveryObserver([&](std::uint64_t frame, const InputEvent&) { seenAt.push_back(frame); });
    director().queueTouch(TouchPhase::Began, kCentre);
    director().queueTouch(TouchPhase::Moved, kCentre);
    director().queueTouch(TouchPhase::Moved, kCentre); // collapses into the one before
    director().queueTouch(TouchPhase::Ended, kCentre);
    frames(1);
    EXPECT_EQ(joined(log_), "A began");
    EXPECT_TRUE(director().inputWaiting());
    frames(2);
    EXPECT_EQ(joined(log_), "A began, A moved, A ended");
    EXPECT_FALSE(director().inputWaiting());
    // Four touches were queued, but the two moves became one, leaving three items for frames 0, 1
    // and 2.
    EXPECT_EQ(seenAt, (std::vector<std::uint64_t>{0, 1, 2}));
}

TEST_F(DirectorTest, TouchHeldWhenASceneChangeStartsIsCancelled) {
    NamedScene* a = runScene("A");
    listenOnNode(a, "A", log_);
    touch(TouchPhase::Began, kCentre);
    // No fade here, so the touch is cancelled by the change itself and not by a transition that
    // blocks input.
    director().pushScene(listeningScene("B"), 0);
    frames(1);
    EXPECT_EQ(joined(log_), "A began, A cancelled");
    touch(TouchPhase::Moved, kCentre);
    touch(TouchPhase::Ended, kCentre);
    director().popScene();
    frames(1);
    touch(TouchPhase::Ended, kCentre);
    // The rest of a cancelled touch goes to nobody: B does not get the move or release of a touch
    // it never saw begin, and A, back on top, is not told of a second ending.
    EXPECT_EQ(joined(log_), "A began, A cancelled");
}

// Where a handler that asks for a scene change runs.
struct AskerCase {
    const char* name;
    // Hooks the given function into a scene. Each version stores a copy of it, because install
    // returns before the handler runs. The touch and key versions also queue the input that will
    // set it off in the next frame.
    std::function<void(Engine&, Scene*, std::function<void()>)> install;
};

TEST_F(DirectorTest, HandlerThatAsksForAChangeRunsToItsEnd) {
    const AskerCase cases[] = {
        {"action", [](Engine&, Scene* s, std::function<void()> h) { s->runAction(callFunc(h)); }},
        {"timer",
         [](Engine&, Scene* s, std::function<void()> h) { s->schedule([h](double) { h(); }, 0, "t"); }},
        {"touch",
         [](Engine& e, Scene* s, std::function<void()> h) {
             TouchListener l;
             l.began = [h](Vec2) {
                 h();
                 return true;
             };
             e.input().addTouchListener(s, l);
             e.director().queueTouch(TouchPhase::Began, kCentre);
         }},
        {"key",
         [](Engine& e, Scene* s, std::function<void()> h) {
             e.input().addKeyListener(s, [h](int) { h(); });
             e.director().queueKeyReleased(kKeyBack);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartEngine();
        NamedScene* a = runScene("A");
        Node* an = a->addChild(std::make_unique<Node>());
        std::vector<std::string> seen;
        c.install(*engine_, a, [&, an] {
            // Neither request takes effect inside the handler: the stack still reads "A" and the
            // node can still be moved. Both are applied when the frame is over, which gives "B C"
            // and destroys A.
            director().replaceScene(makeScene("B"), 0);
            director().pushScene(makeScene("C"), 0);
            // Still here, with its nodes: ASan would catch them freed.
            an->setPosition(5, 5);
            seen.push_back(stackNames() + " " + std::to_string(static_cast<int>(an->position().x)));
        });
        frames(1);
        // A single entry also means that the handler ran once.
        EXPECT_EQ(joined(seen), "A 5");
        EXPECT_EQ(stackNames(), "B C");
        EXPECT_EQ(goneNames(), "A");
    }
}

TEST_F(DirectorTest, StoppedAnimationStopsTime) {
    NamedScene* a = runScene("A");
    Node* an = a->addChild(std::make_unique<Node>());
    an->runAction(moveBy(1, {60, 0}));
    int ticks = 0;
    a->schedule([&](double) { ++ticks; }, 0, "t");
    director().stopAnimation();
    // Ten frames of a whole second each, so any time that leaked through would be plain to see.
    frames(10, 1.0);
    EXPECT_EQ(director().time(), 0);
    EXPECT_EQ(director().frames(), 0u);
    EXPECT_EQ(an->position().x, 0);
    EXPECT_EQ(ticks, 0);
    director().startAnimation();
    frames(1);
    // Just one frame's worth: the ten seconds that passed while stopped are not caught up on.
    EXPECT_DOUBLE_EQ(director().time(), kFrame);
    EXPECT_NEAR(an->position().x, 1, 1e-3);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, EndDropsPendingRequestsAndStopsTheFrames) {
    NamedScene* a = runScene("A");
    int after = 0;
    int ticks = 0;
    a->schedule([&](double) { ++ticks; }, 0, "t");
    a->runAction(sequence(callFunc([&] {
                              director().replaceScene(makeScene("B"), 0);
                              director().end();
                          }),
                          callFunc([&] { ++after; })));
    frames(1);
    EXPECT_TRUE(director().ended());
    // Ending does not cut the current frame short: the rest of the sequence still runs, and the
    // timer gets its one tick.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(stackNames(), "A");
    const double endedAt = director().time();
    frames(10);
    EXPECT_EQ(director().time(), endedAt);
    EXPECT_EQ(ticks, 1);
    // The dropped request owned its scene, so B is destroyed without ever reaching the stack,
    // while A stays on it.
    EXPECT_EQ(goneNames(), "B");
}

} // namespace
