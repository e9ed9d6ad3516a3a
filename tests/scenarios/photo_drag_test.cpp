// Where the emoji and the speech bubble of the photo end up: photo_drag.txt drags them
// about and dumps the state at each checkpoint; the scripts' own checks cannot see a
// position, so this reads it from the dumps.

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Placed {
    std::string picture;
    float x = 0;
    float y = 0;
    bool shown = false;
};

struct Checkpoint {
    const char* what;
    float emojiX, emojiY;
    bool emojiShown;
    float bubbleX, bubbleY;
    bool bubbleShown;
};

// In script order: one line per "dump -" of photo_drag.txt.
const Checkpoint kCheckpoints[] = {
    {"not chosen yet: no drag moves them", 400, 548, false, 320, 548, false},
    {"emoji dragged", 200, 700, true, 320, 548, true},
    {"its old place takes no drag", 200, 700, true, 320, 548, true},
    {"finger left the area", 500, 800, true, 320, 548, true},
    {"finger came back", 300, 350, true, 320, 548, true},
    {"dragged out through the bottom edge: last point inside at 60 fps", 300, 270, true, 320, 548, true},
    {"bubble dragged", 300, 270, true, 200, 450, true},
    {"both taken where they overlap", 400, 600, true, 400, 600, true},
    {"the bubble follows the next touch", 400, 600, true, 180, 720, true},
    {"a touch beside both", 400, 600, true, 180, 720, true},
    {"no drag while the store popup is open; a new emoji keeps the place", 400, 600, true, 180, 720, true},
    {"no drag after the next button", 400, 600, true, 180, 720, true},
};

// The first sprite of the dump whose picture starts with `prefix`. A node's own "pos"
// and "shown" come after its picture and before its children.
Placed find(const std::string& dump, const std::string& prefix) {
    Placed p;
    auto at = dump.find("\"picture\":\"" + prefix);
    if (at == std::string::npos) return p;
    auto start = dump.find('"', at + 10) + 1;
    p.picture = dump.substr(start, dump.find('"', start) - start);
    auto pos = dump.find("\"pos\":[", at);
    if (pos != std::string::npos) std::sscanf(dump.c_str() + pos, "\"pos\":[%f,%f]", &p.x, &p.y);
    auto shown = dump.find("\"shown\":", at);
    p.shown = shown != std::string::npos && dump.compare(shown + 8, 4, "true") == 0;
    return p;
}

TEST(PhotoDrag, EmojiAndBubbleMoveOnlyWhereTheyMay) {
    testsupport::CommandResult run = testsupport::runCommand(
        std::string(MAKEOVER_BINARY) + " --headless --seed 7 --fps 60 --assets " + MAKEOVER_ASSETS_DIR +
        " --script " + MAKEOVER_SCENARIOS_DIR + "/photo_drag.txt");
    ASSERT_EQ(run.status, 0) << run.output;
    std::string out = "\n" + run.output;
    // Each dump starts a line with its game time (sound entries, also timed, are indented).
    std::vector<std::string> dumps;
    const std::string start = "\n{\"time\":";
    for (auto at = out.find(start); at != std::string::npos;) {
        auto next = out.find(start, at + 1);
        dumps.push_back(out.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(dumps.size(), std::size(kCheckpoints));
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        const Checkpoint& c = kCheckpoints[i];
        SCOPED_TRACE(std::to_string(i + 1) + ": " + c.what);
        Placed emoji = find(dumps[i], "sp_emoji_");
        Placed bubble = find(dumps[i], "sp_dailogue_");
        ASSERT_FALSE(emoji.picture.empty());
        ASSERT_FALSE(bubble.picture.empty());
        EXPECT_FLOAT_EQ(emoji.x, c.emojiX);
        EXPECT_FLOAT_EQ(emoji.y, c.emojiY);
        EXPECT_EQ(emoji.shown, c.emojiShown);
        EXPECT_FLOAT_EQ(bubble.x, c.bubbleX);
        EXPECT_FLOAT_EQ(bubble.y, c.bubbleY);
        EXPECT_EQ(bubble.shown, c.bubbleShown);
        // Wherever the finger went, the centres stay in the photo area.
        EXPECT_TRUE(emoji.x >= 80 && emoji.x <= 560 && emoji.y >= 268 && emoji.y <= 828);
        EXPECT_TRUE(bubble.x >= 80 && bubble.x <= 560 && bubble.y >= 268 && bubble.y <= 828);
    }
    EXPECT_EQ(find(dumps.back(), "sp_emoji_").picture, "sp_emoji_2.png");
}

} // namespace
