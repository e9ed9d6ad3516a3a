// The window keeps the game's 640 : 1096. The geometry: the design as large as fits
// with bars beside it, and the size a resize leads to. Then the real window under
// Xvfb, driven by xdotool: resized it takes the proportion again; F11 and Alt+Enter
// take it to full screen and back, where a click lands on the design point shown
// under it (a recording of the session says where); M switches all sound off.

#include "backends/sdl/WindowShape.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The game's design area (app::kDesignSize), whose shape the window keeps.
constexpr SDL_Point kDesign{640, 1096};

TEST(WindowShape, TheDesignIsShownAsLargeAsFitsInTheMiddle) {
    const struct {
        int w, h;
        SDL_Rect want;
    } cases[] = {
        {640, 1096, {0, 0, 640, 1096}},    // the design's own shape: no bars
        {720, 1200, {9, 0, 701, 1200}},    // a little wider: bars left and right
        {1920, 1080, {644, 0, 631, 1080}}, // a landscape screen
        {640, 1400, {0, 152, 640, 1096}},  // taller: bars above and below
        {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SDL_Rect r = sdl::WindowShape::fitted(kDesign, c.w, c.h);
        EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
    }
}

TEST(WindowShape, AResizeKeepsTheSidePulledMoreWithinTheScreen) {
    const struct {
        SDL_Point from, to, limit, want;
    } cases[] = {
        {{640, 1096}, {500, 1096}, {0, 0}, {500, 856}},     // narrower: the height follows
        {{640, 1096}, {640, 800}, {0, 0}, {467, 800}},      // lower: the width follows
        {{320, 548}, {700, 560}, {0, 0}, {700, 1199}},      // pulled wider more than lower
        {{320, 548}, {700, 560}, {720, 1160}, {677, 1160}}, // ... but no taller than the screen
        {{640, 1096}, {10, 10}, {0, 0}, {128, 219}},        // never smaller than a fifth
    };
    for (const auto& c : cases) {
        SDL_Point p = sdl::WindowShape::proportioned(kDesign, c.from, c.to, c.limit);
        EXPECT_EQ(p.x, c.want.x) << c.to.x << "x" << c.to.y;
        EXPECT_EQ(p.y, c.want.y) << c.to.x << "x" << c.to.y;
    }
}

TEST(WindowShapeOnDisplay, ResizedItKeepsItsProportionAndFullScreenComesAndGoes) {
    fs::path dir = fs::temp_directory_path() / ("makeover-window-shape-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string game = std::string(MAKEOVER_BINARY) + " --assets " + MAKEOVER_ASSETS_DIR + " --seed 7";
    // Full screen on the 720 x 1200 screen shows the design at 701 x 1200 from x = 9:
    // the play button's middle (490, 548) lies at (546, 600).
    std::ofstream(dir / "drive.sh")
        << "set -e\n"
           "size() { xdotool getwindowgeometry $id | awk '/Geometry:/{print $2}'; }\n"
        << game << " --data " << (dir / "s.db").string() << " --record " << (dir / "session.txt").string()
        << " &\npid=$!\n"
           "id=$(xdotool search --sync --name '^Makeover$' | head -1)\n"
           "sleep 1.5\n"
           "echo start $(size)\n"
           "xdotool windowsize $id 500 500; sleep 0.7; echo narrower $(size)\n"
           "xdotool windowsize $id 300 1000; sleep 0.7; echo taller $(size)\n"
           "xdotool windowfocus --sync $id\n"
           "xdotool key F11; sleep 0.7; echo full $(size)\n"
           "sleep 5; xdotool mousemove --window $id 546 600 click 1; sleep 0.3\n"
           "xdotool key F11; sleep 0.7; echo back $(size)\n"
           "xdotool key alt+Return; sleep 0.7; echo altfull $(size)\n"
           "xdotool key alt+Return; sleep 0.7; echo altback $(size)\n"
           "xdotool key m; sleep 0.3\n"
           "kill $pid; wait $pid; echo exit $?\n";
    auto r = testsupport::runCommand(
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 " MAKEOVER_TESTS_DIR
        "/desktop/on_display.sh bash " +
        (dir / "drive.sh").string());
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* line : {"start 640x1096", "narrower 292x500", "taller 584x1000", "full 720x1200",
                             "back 584x1000", "altfull 720x1200", "altback 584x1000", "exit 0"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << " not in:\n" << r.output;
    // The click in full screen reached the play button's point.
    std::ifstream session(dir / "session.txt");
    std::stringstream text;
    text << session.rdbuf();
    // The recording keeps the point exactly; the window's pixel is within a point of it.
    float px = 0, py = 0;
    const auto at = text.str().find("press ");
    ASSERT_NE(at, std::string::npos) << text.str();
    ASSERT_EQ(std::sscanf(text.str().c_str() + at, "press %f %f", &px, &py), 2) << text.str();
    EXPECT_NEAR(px, 490, 1) << text.str();
    EXPECT_NEAR(py, 548, 1) << text.str();
    EXPECT_NE(text.str().find("set SETTING_SFX 0"), std::string::npos) << text.str();
    // M switched all sound off, stored for the next run.
    auto keys =
        testsupport::runCommand("printf 'expect key SETTING_SFX 0\\nexpect key SETTING_MUSIC 0\\n' | " +
                                game + " --headless --data " + (dir / "s.db").string() + " --script -");
    EXPECT_EQ(keys.status, 0) << keys.output;
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
