// Broken or missing asset files are reported once, by name, and the game goes on.

#include "EngineFixture.h"

#include "engine/Assets.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

class AssetProblems : public enginetest::EngineFixture {
  protected:
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(assetsDir_ / name, std::ios::binary) << bytes;
    }
    // What the engine printed on stderr while fn ran.
    template <class F> std::string stderrOf(F fn) {
        std::ostringstream capture;
        auto* old = std::cerr.rdbuf(capture.rdbuf());
        fn();
        std::cerr.rdbuf(old);
        return capture.str();
    }
};

TEST_F(AssetProblems, BrokenAndMissingPicturesAreEmptyAndReportedOnce) {
    write("bad.png", "not a picture at all");
    std::string log = stderrOf([&] {
        for (int i = 0; i < 3; ++i) {
            auto broken = eng::Sprite::create("bad.png");
            auto missing = eng::Sprite::create("gone.png");
            EXPECT_EQ(broken->contentSize(), (eng::Size{0, 0}));
            EXPECT_EQ(missing->contentSize(), (eng::Size{0, 0}));
            eng::DrawList list;
            broken->visit(list, eng::Affine{}, 1);
            EXPECT_TRUE(list.quads.empty());
        }
    });
    std::istringstream lines(log);
    std::string first, second, more;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first.rfind("makeover: broken picture bad.png: ", 0), 0u) << log;
    EXPECT_EQ(second, "makeover: missing picture gone.png: no such file in " + assetsDir_.string());
    EXPECT_FALSE(std::getline(lines, more)) << "reported more than once:\n" << log;
}

TEST_F(AssetProblems, UnreadableFontFallsBackAndTextStillShows) {
    write("f_bad.ttf", std::string(64, '\x01'));
    std::string log = stderrOf([&] {
        auto label = eng::Label::create("7000", "f_bad.ttf", 32);
        auto again = eng::Label::create("150", "f_bad.ttf", 32);
        EXPECT_GT(label->contentSize().width, 0);
        eng::DrawList list;
        label->visit(list, eng::Affine{}, 1);
        ASSERT_EQ(list.quads.size(), 1u);
        ASSERT_NE(list.quads[0].bitmap, nullptr);
        EXPECT_GT(list.quads[0].bitmap->width, 0);
    });
    EXPECT_EQ(log, "makeover: unreadable font f_bad.ttf: drawing its text with DejaVu Sans\n");
}

} // namespace
