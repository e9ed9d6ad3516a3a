// The picture of the finished look: the completion popup's camera keeps, in the
// folder of --pictures, a PNG of the design area's size showing the girl as she is
// at the tap, without the frame around her: where the screenshot of that moment shows
// no frame, the two are the same, and where the popup's board covered her, the
// picture shows what a screenshot before the popup showed. One line says where it went.

#include "support/RunCommand.h"
#include "support/StateDumps.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The dress-up done as in dressup_completion.txt, the popup's board in (at 3 s) and its confetti gone.
const std::string kDressedUp =
    "set DBCOUNT 2\nset ARRVAL 7\nwait 5.5\ntap 490 548\nwait 4.7\ntap 195 448\n"
    "wait 8.9\ntap 80 748\ntap 560 898\nwait 0.6\ntap 80 598\ntap 560 748\nwait 0.6\n"
    "tap 80 448\ntap 560 898\nwait 1.1\ntap 80 298\ntap 560 748\nwait 0.6\n"
    "tap 80 898\nwait 0.5\ntap 560 748\nwait 2.0\n";
const std::string kPopupIn = "tap 120 1018\nwait 8\n";
const std::string kCamera = "tap 320 292\n";

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    bool load(const fs::path& p) {
        int n = 0;
        unsigned char* px = stbi_load(p.c_str(), &w, &h, &n, 3);
        if (!px) return false;
        rgb.assign(px, px + static_cast<std::size_t>(w) * h * 3);
        stbi_image_free(px);
        return true;
    }
    bool same(const Image& o, int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 3; // design y runs up
        for (int c = 0; c < 3; ++c)
            if (std::abs(rgb[i + c] - o.rgb[i + c]) > 8) return false;
        return true;
    }
};

struct Box {
    float x, y, w, h;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The boxes of the frame in a dump: buttons, badges, counters, popups, these layers.
std::vector<Box> frameBoxes(const std::string& dump) {
    std::vector<Box> out;
    for (const char* key :
         {"\"picture\":\"c_", "\"picture\":\"sd_btn_", "\"picture\":\"ui_", "\"type\":\"label\""}) {
        for (auto at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) {
            auto end = dump.find("\"children\"", at);
            if (testsupport::field(dump, "shown", at, end) != "true") continue;
            const std::string popup = "\"picture\":\"c_complete.png\"";
            if (dump.compare(at, popup.size(), popup) == 0) continue;
            Box b{};
            std::sscanf(testsupport::field(dump, "box", at, end).c_str(), "[%f,%f,%f,%f]", &b.x, &b.y, &b.w,
                        &b.h);
            out.push_back(b);
        }
    }
    return out;
}

class LookPicture : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("makeover-look-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pictures");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    std::string run(const std::string& script) {
        std::ofstream(dir_ / "script.txt") << script;
        auto r = testsupport::runCommand(std::string(MAKEOVER_BINARY) + " --headless --seed 7 --assets " +
                                         MAKEOVER_ASSETS_DIR + " --pictures " + (dir_ / "pictures").string() +
                                         " --script " + (dir_ / "script.txt").string());
        EXPECT_EQ(r.status, 0) << r.output.substr(0, 3000);
        return r.output;
    }
    std::vector<fs::path> pictures() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_ / "pictures")) out.push_back(e.path());
        return out;
    }
    fs::path dir_;
};

TEST_F(LookPicture, TheCameraKeepsTheGirlWithoutTheFrame) {
    const std::string before = (dir_ / "before.png").string(), now = (dir_ / "now.png").string();
    std::string out =
        run(kDressedUp + "screenshot " + before + "\n" + kPopupIn + "expect shown ui_camera.png\n" +
            "dump -\nscreenshot " + now + "\n" + kCamera + "dump -\n");
    auto dumps = testsupport::splitDumps(out);
    ASSERT_EQ(dumps.size(), 2u);
    auto kept = pictures();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].extension(), ".png");
    EXPECT_EQ(kept[0].filename().string().rfind("makeover-", 0), 0u) << kept[0];
    // The line says where.
    EXPECT_NE(dumps[1].find("\"text\":\"Saved to " + kept[0].string() + "\""), std::string::npos) << dumps[1];

    Image picture, atTap, beforePopup;
    ASSERT_TRUE(picture.load(kept[0]) && atTap.load(now) && beforePopup.load(before));
    EXPECT_EQ(picture.w, 640);
    EXPECT_EQ(picture.h, 1096);
    const std::vector<Box> frameNow = frameBoxes(dumps[0]);
    const Box board{40, 360, 560, 540}; // the popup's board (c_complete.png's region)
    long outside = 0, outsideSame = 0, under = 0, underSame = 0;
    for (int y = 0; y < 1096; ++y)
        for (int x = 0; x < 640; ++x) {
            bool frame = false;
            for (const Box& b : frameNow) frame = frame || b.contains(x + 0.5f, y + 0.5f);
            if (frame) continue;
            if (board.contains(x + 0.5f, y + 0.5f)) {
                ++under;
                underSame += picture.same(beforePopup, x, y);
            } else {
                ++outside;
                outsideSame += picture.same(atTap, x, y);
            }
        }
    ASSERT_GT(outside, 50000);
    ASSERT_GT(under, 50000);
    // A blink of her eyes may fall between the two.
    EXPECT_GT(double(outsideSame) / outside, 0.99);
    EXPECT_GT(double(underSame) / under, 0.98);
    // And the board is not in the picture: under it, the picture differs from the screenshot.
    long covered = 0;
    for (int y = 400; y < 880; y += 4)
        for (int x = 60; x < 580; x += 4) covered += !picture.same(atTap, x, y);
    EXPECT_GT(covered, 10000);
}

TEST_F(LookPicture, EachTapKeepsANewPictureAndNeverWritesOverOne) {
    run(kDressedUp + kPopupIn + kCamera + kCamera + kCamera);
    EXPECT_EQ(pictures().size(), 3u);
}

} // namespace
