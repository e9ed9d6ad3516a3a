// The renderers' picture budget: what is let go past it, and what is always kept.

#include "engine/TextureBudget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// One frame of `scene` drawing `pictures` (held first when new), then what overflows.
Names frame(eng::TextureBudget& b, std::uint64_t scene, const Names& pictures, std::size_t bytes = 10,
            const std::vector<std::uint64_t>& covered = {}) {
    b.beginFrame(scene, covered);
    for (const std::string& p : pictures) {
        b.hold(p, bytes);
        b.drawn(p);
    }
    return b.overflow();
}

TEST(TextureBudget, PastTheBudgetThoseDrawnLongestAgoGoFirst) {
    eng::TextureBudget b(40);
    EXPECT_EQ(frame(b, 1, {"home_a", "home_b"}), Names{});
    EXPECT_EQ(frame(b, 2, {"sel_a"}), Names{});
    EXPECT_EQ(frame(b, 3, {"act_a"}), Names{});
    EXPECT_EQ(b.bytes(), 40u);
    // Two more of a new scene: the home's pictures were drawn longest ago.
    EXPECT_EQ(frame(b, 4, {"mini_a", "mini_b"}), (Names{"home_a", "home_b"}));
    EXPECT_EQ(b.bytes(), 40u);
    // Drawn again, a picture is young again.
    EXPECT_EQ(frame(b, 5, {"sel_a", "new_a"}), Names{"act_a"});
}

TEST(TextureBudget, TheSceneOnScreenKeepsEveryPictureItDrew) {
    eng::TextureBudget b(25);
    frame(b, 1, {"old"});
    // The scene on screen needs more than the budget: only the other scene's picture goes.
    EXPECT_EQ(frame(b, 2, {"a", "b", "c"}), Names{"old"});
    EXPECT_EQ(frame(b, 2, {"a"}), Names{});
    EXPECT_EQ(b.bytes(), 30u);
    // Once another scene shows, they may go, the ones drawn longest ago first.
    EXPECT_EQ(frame(b, 3, {"d"}), (Names{"b", "c"}));
}

TEST(TextureBudget, PicturesPreparedForTheNextSceneAreKeptUntilItHasGone) {
    eng::TextureBudget b(20);
    frame(b, 1, {"home"});
    // The loading scene, built while the home still fades out, prepares the activity's
    // pictures: over the budget, and kept.
    for (const char* p : {"girl", "dress", "shoes"}) {
        b.hold(p, 10);
        b.prepared(p);
    }
    EXPECT_EQ(frame(b, 2, {"bar"}), Names{"home"});
    EXPECT_EQ(b.bytes(), 40u);
    // The activity shows and draws two of them: nothing it was given goes, only the bar.
    EXPECT_EQ(frame(b, 3, {"girl", "dress"}), Names{"bar"});
    // It has gone: the prepared picture it never drew is as old as any.
    EXPECT_EQ(frame(b, 4, {"menu"}), (Names{"shoes", "dress"}));
}

TEST(TextureBudget, AScenePausedUnderAPushKeepsItsPicturesUntilItIsPopped) {
    eng::TextureBudget b(20);
    // The activity (1) draws; the mini-game menu (2) is pushed over it, then replaced in
    // place by a game (3): the activity stays paused below all along.
    frame(b, 1, {"girl", "dress", "coin"});
    EXPECT_EQ(frame(b, 2, {"menu", "coin"}, 10, {1}), Names{});
    EXPECT_EQ(frame(b, 3, {"tools", "box"}, 10, {1}), Names{"menu"});
    EXPECT_EQ(frame(b, 3, {"tools", "box"}, 10, {1}), Names{});
    // The menu drew the coin last, and the activity before it: still kept.
    EXPECT_EQ(b.bytes(), 50u);
    // Popped: the activity shows again with everything it drew; then, shown again
    // with no scene paused, the game's pictures go.
    EXPECT_EQ(frame(b, 1, {"girl", "dress", "coin"}), (Names{"box", "tools"}));
    // Once nothing pauses it, a scene gone is as old as any.
    EXPECT_EQ(frame(b, 4, {"home"}), (Names{"coin", "dress"}));
}

TEST(TextureBudget, ReleasedPicturesStopCounting) {
    eng::TextureBudget b(100);
    frame(b, 1, {"a", "b"}, 30);
    b.hold("a", 50); // held again at another size
    EXPECT_EQ(b.bytes(), 80u);
    b.release("a");
    b.release("never held");
    EXPECT_EQ(b.bytes(), 30u);
}

} // namespace
