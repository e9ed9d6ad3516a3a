/*
 * Checks which node receives a touch or key, from bare listeners up to menus and their items.
 * Touches are offered from the front-most node backwards; the first listener to accept one claims
 * it and alone gets its moves and end. The tests put overlapping nodes in a scene, send touches,
 * and compare the shared log_ (and calls_ for menu callbacks) with the expected order. MenuTest
 * builds on InputTest by adding a listener on the scene behind the menu, so a touch the menu
 * leaves shows up as "background" in the log. Tests that loop over cases clear these records and
 * undo their changes by hand between cases.
 */
#include "EngineFixture.h"

#include "engine/Menu.h"
#include "engine/MenuItem.h"

#include <stb_image_write.h>

#include <functional>
#include <utility>

using namespace eng;
using enginetest::EngineFixture;
using enginetest::joined;

namespace {

constexpr Vec2 kCentre{320, 548};

// A 100 x 100 node on the screen centre, whatever its parent (all of them centred there).
Node* square(Node* parent, int z = 0) {
    // The parent owns the new node; callers keep a plain pointer that is good only while the node
    // stays in the tree.
    Node* n = parent->addChild(std::make_unique<Node>(), z);
    n->setContentSize({100, 100});
    // A child's position is relative to its parent's box, so the middle of a 100 x 100 parent is
    // (50, 50). The parent's size is read once here: resizing it later does not move the child.
    if (dynamic_cast<Scene*>(parent))
        n->setPosition(kCentre);
    else
        n->setPosition(parent->contentSize().width / 2, parent->contentSize().height / 2);
    return n;
}

class InputTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
    }
    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

struct FrontCase {
    const char* name;
    // Builds the two nodes in the order the case is about, but returns the front one first
    // whichever was added first.
    std::function<std::pair<Node*, Node*>(Scene*)> build; // front, back
};

TEST_F(InputTest, NodeDrawnInFrontGetsTheTouchFirst) {
    const FrontCase cases[] = {
        {"sibling added later",
         [](Scene* s) {
             Node* back = square(s);
             return std::pair{square(s), back};
         }},
        {"higher z added earlier",
         [](Scene* s) {
             Node* front = square(s, 1);
             return std::pair{front, square(s)};
         }},
        {"child over its parent",
         [](Scene* s) {
             Node* back = square(s);
             return std::pair{square(back), back};
         }},
        {"parent over its child of negative z",
         [](Scene* s) {
             // A child of negative z is drawn before its parent, so here the parent is the one in
             // front.
             Node* front = square(s);
             return std::pair{front, square(front, -1)};
         }},
        {"z lowered after adding",
         [](Scene* s) {
             Node* front = square(s);
             Node* back = square(s);
             // Without this the later sibling would be in front; the touch order has to follow a z
             // changed after adding.
             back->setZOrder(-1);
             return std::pair{front, back};
         }},
        {"later sibling over an earlier one's child",
         [](Scene* s) {
             // z ranks a node among its siblings only: the child's 5 lifts it within the first
             // square, and that whole square still lies behind the second.
             Node* back = square(square(s), 5);
             return std::pair{square(s), back};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartEngine();
        log_.clear();
        auto [front, back] = c.build(scene_);
        // Listeners added back first and front first must not matter.
        listenOnNode(back, "back", log_);
        listenOnNode(front, "front", log_);
        tap(kCentre);
        EXPECT_EQ(joined(log_), "front began, front ended");
    }
}

struct ClaimCase {
    Vec2 at;
    const char* log;
};

TEST_F(InputTest, ClaimedTouchGoesToItsClaimerOnly) {
    Node* back = square(scene_);
    // The back node now reaches 150 from the centre and the front one only 50, so a touch 100 to
    // the right is on the back node alone.
    back->setContentSize({300, 300});
    Node* front = square(scene_);
    listenOnNode(back, "back", log_);
    listenOnNode(front, "front", log_);
    const ClaimCase cases[] = {
        {kCentre, "front began, front moved, front moved, front ended"},
        // The front node declines a touch outside it; the one behind takes it.
        {kCentre + Vec2{100, 0}, "back began, back moved, back moved, back ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        log_.clear();
        touch(TouchPhase::Began, c.at);
        // Moving over the other node changes nothing.
        touch(TouchPhase::Moved, kCentre + Vec2{100, 0});
        // In the second case this point lies on the front node, yet the back one still gets the
        // move, because it claimed the touch when it began.
        touch(TouchPhase::Moved, kCentre);
        touch(TouchPhase::Ended, kCentre);
        EXPECT_EQ(joined(log_), c.log);
    }
}

TEST_F(InputTest, HiddenNodeOrHiddenAncestorTakesNoTouch) {
    const char* hidden[] = {"nothing", "the node", "its parent", "its grandparent"};
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(hidden[which]);
        restartEngine();
        log_.clear();
        Node* back = square(scene_);
        Node* grandparent = square(scene_);
        Node* parent = square(grandparent);
        Node* front = square(parent);
        listenOnNode(back, "back", log_);
        listenOnNode(front, "front", log_);
        // Indexed by the case number; the null entry is the control case, where nothing is hidden
        // and the front node must win. Parent and grandparent have no listener, so they take no
        // touch themselves.
        Node* chain[] = {nullptr, front, parent, grandparent};
        if (chain[which]) chain[which]->setVisible(false);
        tap(kCentre);
        EXPECT_EQ(joined(log_), which == 0 ? "front began, front ended" : "back began, back ended");
    }
}

TEST_F(InputTest, DestroyingTheClaimingNodeMidTouchIsSafe) {
    const char* when[] = {"began", "moved", "from outside", "ended"};
    const char* logs[] = {"front began", "front began, front moved", "front began",
                          "front began, front moved, front ended"};
    for (int i = 0; i < 4; ++i) {
        const std::string phase = when[i];
        SCOPED_TRACE(phase);
        restartEngine();
        log_.clear();
        Node* back = square(scene_);
        listenOnNode(back, "back", log_);
        Node* front = square(scene_);
        // Removing the node destroys it while its own listener is still running. The phase is
        // captured by copy and comes up once in the touch, so the pointer to the node is not used
        // again after the removal.
        auto note = [this, front, phase](const std::string& what) {
            log_.push_back("front " + what);
            if (what == phase) front->removeFromParent();
        };
        TouchListener l;
        l.began = [note](Vec2) {
            note("began");
            // In the "began" case the touch is claimed for a node that is already gone; no later
            // phase may reach it, nor pass to the node behind.
            return true;
        };
        l.moved = [note](Vec2) { note("moved"); };
        l.ended = [note](Vec2) { note("ended"); };
        input().addTouchListener(front, l);

        touch(TouchPhase::Began, kCentre);
        // Here the node goes between two events, outside any callback, so the log stops after
        // "front began".
        if (phase == "from outside") front->removeFromParent();
        touch(TouchPhase::Moved, kCentre);
        touch(TouchPhase::Ended, kCentre);
        EXPECT_EQ(joined(log_), logs[i]);
        // The node is gone; the next touch reaches the one behind.
        log_.clear();
        tap(kCentre);
        EXPECT_EQ(joined(log_), "back began, back ended");
    }
}

TEST_F(InputTest, KeyListenersOfTheRunningSceneGetTheBackKey) {
    std::vector<int> codes;
    auto record = [&](int code) { codes.push_back(code); };
    Node* hidden = square(scene_);
    hidden->setVisible(false);
    input().addKeyListener(scene_, record);
    input().addKeyListener(hidden, record); // keys need no visibility
    // This node belongs to no scene, so its listener must stay silent: two codes are expected from
    // three listeners.
    auto loose = std::make_unique<Node>();
    input().addKeyListener(loose.get(), record);

    director().queueKeyReleased(kKeyBack);
    frames(1);
    EXPECT_EQ(codes, (std::vector<int>{6, 6}));

    // Covered by a push, the scene hears nothing.
    director().pushScene(makeScene("B"), 0);
    // This frame lets the push take effect. The codes are cleared after it, so that only the
    // second key counts.
    frames(1);
    codes.clear();
    director().queueKeyReleased(kKeyBack);
    frames(1);
    EXPECT_TRUE(codes.empty());
}

// The one box test menus and scenes claim touches with: where the node is drawn,
// turned and scaled with it and its parents, edges in, nothing for a box of no area
// (but its point, for a menu item).
TEST_F(InputTest, InsideBoxIsWhereTheNodeIsDrawn) {
    // Unscaled and unturned, the 100 x 50 box spans x 150..250 and y 275..325. A quarter turn
    // makes it x 175..225, y 250..350; scale 2 makes it x 100..300, y 250..350; a parent at (100,
    // 0) shifts it to x 250..350.
    struct Case {
        const char* name;
        Size size;
        float rotation, scaleX, scaleY;
        Vec2 parentAt;
        Vec2 point;
        bool inside;
        // Matters only for a node whose own size is zero. A box flattened by scale 0 covers
        // nothing under either setting, as the "flat at scale 0" cases show.
        Input::EmptyBox empty = Input::EmptyBox::CoversNothing;
    };
    // A node of `size` centred on (200, 300) inside a parent at `parentAt`.
    const Case cases[] = {
        {"centre", {100, 50}, 0, 1, 1, {0, 0}, {200, 300}, true},
        {"corner, edges in", {100, 50}, 0, 1, 1, {0, 0}, {150, 275}, true},
        {"just outside", {100, 50}, 0, 1, 1, {0, 0}, {250.5f, 300}, false},
        {"turned a quarter: tall now", {100, 50}, 90, 1, 1, {0, 0}, {200, 345}, true},
        {"turned a quarter: no longer wide", {100, 50}, 90, 1, 1, {0, 0}, {245, 300}, false},
        {"scaled twice", {100, 50}, 0, 2, 2, {0, 0}, {295, 345}, true},
        {"flat at scale 0", {100, 50}, 0, 0, 1, {0, 0}, {200, 300}, false},
        {"no area", {0, 0}, 0, 1, 1, {0, 0}, {200, 300}, false},
        {"no area, as a menu item: its point",
         {0, 0},
         0,
         1,
         1,
         {0, 0},
         {200, 300},
         true,
         Input::EmptyBox::CoversItsEdges},
        {"no area, as a menu item: beside it",
         {0, 0},
         0,
         1,
         1,
         {0, 0},
         {200.5f, 300},
         false,
         Input::EmptyBox::CoversItsEdges},
        {"flat at scale 0, as a menu item",
         {100, 50},
         0,
         0,
         1,
         {0, 0},
         {200, 300},
         false,
         Input::EmptyBox::CoversItsEdges},
        {"moved with its parent", {100, 50}, 0, 1, 1, {100, 0}, {340, 300}, true},
        {"not where it would be without the parent", {100, 50}, 0, 1, 1, {100, 0}, {160, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is in no scene: the test needs nothing but the node and the chain of parents
        // above it.
        Node parent;
        parent.setAnchor({0, 0});
        parent.setPosition(c.parentAt);
        Node* node = parent.addChild(std::make_unique<Node>());
        node->setContentSize(c.size);
        node->setPosition(200, 300);
        node->setRotation(c.rotation);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        EXPECT_EQ(Input::insideBox(*node, c.point, c.empty), c.inside);
    }
}

// A menu with one 100 x 50 item centred on (200, 300), in front of a scene that
// takes every touch the menu leaves.
class MenuTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        listenOnNode(scene_, "background", log_);
        menu_ = scene_->addChild(Menu::create());
        item_ = menu_->addItem(MenuItem::create("button.png", "button-down.png",
                                                [this](Node* sender) { calls_.push_back(sender); }));
        // The size is set by hand and the touch points of the tests rest on it: the item covers x
        // 150..250, y 275..325.
        item_->setContentSize({100, 50});
        item_->setPosition(200, 300);
    }
    // Sends the first point as the beginning, the last as the end and those between as moves, so a
    // path of two points has no move. The path must not be empty.
    void drag(const std::vector<Vec2>& path) {
        touch(TouchPhase::Began, path.front());
        for (std::size_t i = 1; i + 1 < path.size(); ++i) touch(TouchPhase::Moved, path[i]);
        touch(TouchPhase::Ended, path.back());
    }
    Menu* menu_ = nullptr;
    MenuItem* item_ = nullptr;
    std::vector<Node*> calls_;
};

// One point is inside the item near its top right corner, the other 10 beyond its right edge.
constexpr Vec2 kOnItem{240, 320};
constexpr Vec2 kOffItem{260, 300};

TEST_F(MenuTest, MenuClaimsOnlyTouchesOnAnItem) {
    tap(kOffItem);
    EXPECT_EQ(joined(log_), "background began, background ended");
    EXPECT_TRUE(calls_.empty());
    log_.clear();
    tap(kOnItem);
    // An empty log shows that the scene behind never saw the touch the menu claimed.
    EXPECT_EQ(joined(log_), "");
    EXPECT_EQ(calls_, std::vector<Node*>{item_});
}

TEST_F(MenuTest, ItemShowsPressedPictureWhileTheFingerIsOnIt) {
    touch(TouchPhase::Began, kOnItem);
    EXPECT_TRUE(item_->pressed());
    EXPECT_EQ(item_->picture(), "button-down.png");
    // Off the item the menu still holds the touch, which is why coming back presses the item
    // again.
    touch(TouchPhase::Moved, kOffItem);
    EXPECT_FALSE(item_->pressed());
    EXPECT_EQ(item_->picture(), "button.png");
    touch(TouchPhase::Moved, kOnItem);
    EXPECT_TRUE(item_->pressed());
    touch(TouchPhase::Ended, kOnItem);
    EXPECT_FALSE(item_->pressed());
    EXPECT_EQ(calls_.size(), 1u);
}

struct PathCase {
    const char* name;
    std::vector<Vec2> path; // began, moves, ended
    std::size_t calls;
};

TEST_F(MenuTest, CallbackRunsOnlyOnReleaseOnTheItem) {
    // The point of release decides, not the last move: "released off without moving" goes straight
    // from a press on the item to an end beside it. A touch begun off the item belongs to the
    // background, so ending it on the item calls nothing.
    const PathCase cases[] = {
        {"tap", {kOnItem, kOnItem}, 1},
        {"off and back on", {kOnItem, kOffItem, kOnItem, kOnItem}, 1},
        {"released off", {kOnItem, kOffItem, kOffItem}, 0},
        {"released off without moving", {kOnItem, kOffItem}, 0},
        {"began off, released on", {kOffItem, kOnItem, kOnItem}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        drag(c.path);
        EXPECT_EQ(calls_.size(), c.calls);
        EXPECT_FALSE(item_->pressed());
    }
}

TEST_F(MenuTest, ItemThatCannotBeTouchedLeavesTheTouchToWhatIsBehind) {
    const std::pair<const char*, std::function<void(Menu*, MenuItem*)>> cases[] = {
        {"hidden item", [](Menu*, MenuItem* i) { i->setVisible(false); }},
        {"disabled item", [](Menu*, MenuItem* i) { i->setEnabled(false); }},
        {"hidden menu", [](Menu* m, MenuItem*) { m->setVisible(false); }},
        {"disabled menu", [](Menu* m, MenuItem*) { m->setEnabled(false); }},
    };
    for (const auto& [name, disable] : cases) {
        SCOPED_TRACE(name);
        log_.clear();
        disable(menu_, item_);
        tap(kOnItem);
        EXPECT_EQ(joined(log_), "background began, background ended");
        EXPECT_TRUE(calls_.empty());
        EXPECT_FALSE(item_->pressed());
        // The cases share one menu and item, so all four switches go back on; a leftover one would
        // let the next case pass for the wrong reason.
        item_->setVisible(true);
        item_->setEnabled(true);
        menu_->setVisible(true);
        menu_->setEnabled(true);
    }
}

TEST_F(MenuTest, ItemTakesTheSizeOfItsPicture) {
    // Four bytes a pixel and 40 pixels a row, hence the row length of 40 * 4 given to the writer.
    const std::vector<unsigned char> pixels(40 * 20 * 4, 200);
    ASSERT_TRUE(stbi_write_png((assetsDir_ / "real.png").c_str(), 40, 20, 4, pixels.data(), 40 * 4));
    MenuItem* real =
        menu_->addItem(MenuItem::create("real.png", "", [this](Node* s) { calls_.push_back(s); }));
    EXPECT_EQ(real->contentSize(), (Size{40, 20}));
    // With no pressed picture named, the item uses its normal one for both.
    EXPECT_EQ(real->pressedPicture(), "real.png");
    real->setPosition(500, 800); // spans x 480..520, y 790..810
    tap({515, 805});
    EXPECT_EQ(calls_, std::vector<Node*>{real});
    // 5 beyond the right edge at x 520, so the touch goes to the background and the calls stay at
    // one.
    tap({525, 800});
    EXPECT_EQ(calls_.size(), 1u);
    EXPECT_EQ(joined(log_), "background began, background ended");
}

TEST_F(MenuTest, CallbackMayDestroyItsOwnMenu) {
    // The callback destroys the menu, and with it the item whose callback is running. menu_ and
    // item_ dangle from then on and must not be used again in this test.
    MenuItem* closer =
        menu_->addItem(MenuItem::create("x.png", "", [this](Node*) { menu_->removeFromParent(); }));
    closer->setContentSize({50, 50});
    closer->setPosition(500, 500);
    tap({500, 500});
    // The menu was the scene's only child.
    EXPECT_TRUE(scene_->children().empty());
    // The point alone is used here; with the item gone, the touch falls through to the scene.
    tap(kOnItem);
    EXPECT_EQ(joined(log_), "background began, background ended");
}

TEST_F(MenuTest, HeldItemIsReleasedWhenASceneIsPushedOverIt) {
    touch(TouchPhase::Began, kOnItem);
    ASSERT_TRUE(item_->pressed());
    // Pushed with a transition of 0.2 s. The item has to let go within the first frame, not when
    // the transition is over.
    director().pushScene(makeScene("B"), 0.2);
    frames(1);
    EXPECT_FALSE(item_->pressed());
    settle();
    director().popScene();
    frames(1);
    // The lost touch is not taken up again after the pop: its end arrives on the item but neither
    // presses it nor calls back.
    touch(TouchPhase::Ended, kOnItem);
    EXPECT_FALSE(item_->pressed());
    EXPECT_TRUE(calls_.empty());
}

TEST_F(MenuTest, FlatItemTakesNoTouchAnywhere) {
    // A popup's first frames at scale 0 (x, y or both): the screen behind keeps its touches.
    const std::pair<float, float> flat[] = {{0, 0}, {0, 1}, {1, 0}};
    for (auto [sx, sy] : flat) {
        SCOPED_TRACE(testing::Message() << "scale " << sx << " x " << sy);
        log_.clear();
        item_->setScaleX(sx);
        item_->setScaleY(sy);
        for (Vec2 p : {kOnItem, Vec2{200, 300}, Vec2{10, 10}, Vec2{600, 1000}}) tap(p);
        EXPECT_TRUE(calls_.empty());
        EXPECT_FALSE(item_->pressed());
        // Four taps, each logged by the background as a beginning and an end.
        EXPECT_EQ(log_.size(), 8u) << joined(log_);
    }
    // At full scale the same item takes its tap again, so the scale alone had kept touches away.
    item_->setScale(1);
    tap(kOnItem);
    EXPECT_EQ(calls_, std::vector<Node*>{item_});
}

TEST_F(MenuTest, ItemHiddenWhileHeldDoesNotFireOnRelease) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"item hidden", [this] { item_->setVisible(false); }},
        {"menu hidden", [this] { menu_->setVisible(false); }},
        {"an ancestor hidden", [this] { scene_->setVisible(false); }},
    };
    for (const auto& [name, hideIt] : cases) {
        SCOPED_TRACE(name);
        touch(TouchPhase::Began, kOnItem);
        ASSERT_TRUE(item_->pressed());
        hideIt();
        // The end falls on the spot where the item was pressed, so only its being hidden can stop
        // the callback.
        touch(TouchPhase::Ended, kOnItem);
        EXPECT_TRUE(calls_.empty());
        EXPECT_FALSE(item_->pressed());
        // The casts give the braced list one element type, which the loop needs. All three nodes
        // are shown again because the next case presses the same item.
        for (Node* n : {static_cast<Node*>(item_), static_cast<Node*>(menu_), static_cast<Node*>(scene_)})
            n->setVisible(true);
    }
}

TEST_F(MenuTest, SecondFingerIsIgnoredWhileTheFirstHoldsAnItem) {
    MenuItem* other =
        menu_->addItem(MenuItem::create("other.png", "", [this](Node* s) { calls_.push_back(s); }));
    other->setContentSize({100, 50});
    other->setPosition(200, 600);
    const Vec2 onOther{200, 600};
    // Sends a touch with a chosen finger id and runs one frame, so that each event is handled
    // before the next check.
    auto finger = [this](TouchPhase phase, Vec2 p, int id) {
        director().queueTouch(phase, p, id);
        frames(1);
    };
    finger(TouchPhase::Began, kOnItem, 0);
    // This touch lands squarely on the other item, so only the first finger's hold can keep that
    // item unpressed.
    finger(TouchPhase::Began, onOther, 1);
    EXPECT_TRUE(item_->pressed());
    EXPECT_FALSE(other->pressed());
    // The second finger's moves and end belong to no claimed touch.
    finger(TouchPhase::Moved, kOffItem, 1);
    finger(TouchPhase::Ended, onOther, 1);
    EXPECT_TRUE(item_->pressed());
    EXPECT_TRUE(calls_.empty());
    finger(TouchPhase::Ended, kOnItem, 0);
    EXPECT_FALSE(item_->pressed());
    EXPECT_EQ(calls_, std::vector<Node*>{item_});
    // With no touch claimed, any finger may begin one.
    finger(TouchPhase::Began, onOther, 1);
    finger(TouchPhase::Ended, onOther, 1);
    EXPECT_EQ(calls_, (std::vector<Node*>{item_, other}));
    // The ignored second finger was not handed to the background either.
    EXPECT_TRUE(log_.empty()) << joined(log_);
}

TEST_F(MenuTest, SameFingerBeginningAgainLetsTheHeldItemGo) {
    // The end of a touch was lost (the window lost the pointer): the next touch starts afresh.
    touch(TouchPhase::Began, kOnItem);
    // The same finger beginning anew drops the old claim without a callback, and this touch, being
    // off the item, is claimed by the background.
    touch(TouchPhase::Began, kOffItem);
    EXPECT_FALSE(item_->pressed());
    touch(TouchPhase::Ended, kOffItem);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(joined(log_), "background began, background ended");
}

} // namespace
