// The desktop window under Xvfb: it shows what the headless runner shows (captions
// too), a recorded session replays headless to the same state, and a missing display
// or sound card is told in one line.

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

namespace fs = std::filesystem;

namespace {

using Result = testsupport::CommandResult;

// X and GL libraries leave allocations behind at exit that are not ours to free.
const std::string kNoLeakCheck = "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 ";

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

class DesktopWindow : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-'); // a parameterised test's name
        dir_ = fs::temp_directory_path() / ("makeover-desktop-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    std::string game(const std::string& args) const {
        return std::string(MAKEOVER_BINARY) + " --assets " + MAKEOVER_ASSETS_DIR + " --seed 7 " + args;
    }
    // Runs a command on an X server of its own (on_display.sh), so window tests run side by
    // side. A scripted window draws as fast as it can, as the software renderer does: the
    // GL's frames are not held back to the display's rate either.
    std::string onDisplay(const std::string& command) const {
        return "SDL_AUDIODRIVER=dummy SDL_RENDER_VSYNC=0 " + kNoLeakCheck + MAKEOVER_TESTS_DIR +
               "/desktop/on_display.sh bash -c '" + command + "'";
    }
    void copyRoad() const {
        std::ofstream(dir_ / "road.txt")
            << std::ifstream(fs::path(MAKEOVER_TESTS_DIR) / "desktop" / "road.txt").rdbuf();
    }
    fs::path dir_;
};

struct Difference {
    double meanAbs = 1e9;     // per channel, 0..255
    double farFraction = 1.0; // share of pixels off by more than 64 in some channel
    double differing = 1.0;   // share of pixels not the same
};

Difference compare(const fs::path& a, const fs::path& b) {
    int wa, ha, ca, wb, hb, cb;
    unsigned char* pa = stbi_load(a.c_str(), &wa, &ha, &ca, 3);
    unsigned char* pb = stbi_load(b.c_str(), &wb, &hb, &cb, 3);
    Difference d;
    if (pa && pb && wa == wb && ha == hb) {
        double sum = 0;
        long far = 0, differing = 0;
        long n = static_cast<long>(wa) * ha;
        for (long i = 0; i < n; ++i) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int diff = std::abs(pa[i * 3 + c] - pb[i * 3 + c]);
                sum += diff;
                worst = std::max(worst, diff);
            }
            if (worst > 64) ++far;
            if (worst > 0) ++differing;
        }
        d.meanAbs = sum / (n * 3.0);
        d.farFraction = static_cast<double>(far) / n;
        d.differing = static_cast<double>(differing) / n;
    }
    stbi_image_free(pa);
    stbi_image_free(pb);
    return d;
}

// Under Xvfb the GL is llvmpipe, drawn by the processor, so the window draws with
// pixman into its surface; SDL_RENDER_DRIVER=opengl makes it draw through the GL,
// SDL_RENDER_DRIVER=software with SDL's own software renderer.
struct Renderer {
    const char* name;
    const char* env; // what the game is started with
};
const Renderer kRenderers[] = {
    {"pixman", ""}, {"software", "SDL_RENDER_DRIVER=software "}, {"opengl", "SDL_RENDER_DRIVER=opengl "}};

void PrintTo(const Renderer& renderer, std::ostream* out) {
    *out << renderer.name;
}

// One renderer a test, so the two run side by side.
class DesktopWindowOn : public DesktopWindow, public testing::WithParamInterface<Renderer> {};

std::string rendererName(const testing::TestParamInfo<Renderer>& info) {
    return info.param.name;
}

TEST_P(DesktopWindowOn, ShowsWhatTheHeadlessRunnerShows) {
    const Renderer& renderer = GetParam();
    copyRoad();
    std::string script = (dir_ / "road.txt").string();
    Result headless = testsupport::runCommand(
        "cd " + dir_.string() + " && mkdir -p headless && cd headless && " +
        game("--headless --data " + (dir_ / "h.db").string() + " --script " + script));
    ASSERT_EQ(headless.status, 0) << headless.output;
    const std::string run = std::string("window-") + renderer.name;
    Result window = testsupport::runCommand(
        "cd " + dir_.string() + "/ && mkdir -p " + run + " && cd " + run + " && " +
        onDisplay(renderer.env + game("--data " + (dir_ / (run + ".db")).string() + " --script " + script)));
    ASSERT_EQ(window.status, 0) << window.output;
    // Two renderers sample and blend a little differently; the frames must agree
    // everywhere but at edges.
    for (const char* shot :
         {"home.png", "selection.png", "dressup.png", "dress_flying.png", "necklace_flying.png"}) {
        Difference d = compare(dir_ / run / shot, dir_ / "headless" / shot);
        EXPECT_LT(d.meanAbs, 6.0) << shot;
        EXPECT_LT(d.farFraction, 0.03) << shot;
    }
}

TEST_P(DesktopWindowOn, TrimmedPicturesShowWhatWholePicturesShow) {
    const Renderer& renderer = GetParam();
    copyRoad();
    std::string script = (dir_ / "road.txt").string();
    // The two ways play side by side, each in a window of its own.
    auto play = [&](const std::string& way) {
        const std::string run = std::string(renderer.name) + "-" + way;
        return testsupport::runCommand(
            "cd " + dir_.string() + " && mkdir -p " + run + " && cd " + run + " && " +
            onDisplay(renderer.env + game(std::string(way == "whole" ? "--whole-pictures " : "") + "--data " +
                                          (dir_ / (run + ".db")).string() + " --script " + script)));
    };
    auto trimmedRun = std::async(std::launch::async, play, "trimmed");
    Result wholeRun = play("whole");
    Result trimmedResult = trimmedRun.get();
    ASSERT_EQ(trimmedResult.status, 0) << "trimmed\n" << trimmedResult.output;
    ASSERT_EQ(wholeRun.status, 0) << "whole\n" << wholeRun.output;
    const fs::path trimmed = dir_ / (std::string(renderer.name) + "-trimmed");
    const fs::path whole = dir_ / (std::string(renderer.name) + "-whole");
    // At rest not a pixel differs.
    for (const char* shot : {"home.png", "dressup.png"})
        EXPECT_EQ(compare(trimmed / shot, whole / shot).differing, 0.0) << shot;
    // In flight the GL and pixman draw the same pixels too. SDL's software renderer
    // rounds each destination to whole pixels, the box cut from a scaled picture
    // apart from the whole one: its edges may fall a pixel over.
    const bool exact = std::string(renderer.name) != "software";
    for (const char* shot : {"dress_flying.png", "necklace_flying.png"}) {
        Difference d = compare(trimmed / shot, whole / shot);
        if (exact) {
            EXPECT_EQ(d.differing, 0.0) << shot;
        } else {
            EXPECT_LT(d.differing, 0.02) << shot;
            EXPECT_LT(d.meanAbs, 0.5) << shot;
        }
    }
    // The selection's name sign never rests (it breathes): where a pixel's centre
    // falls on a texel's edge, nearest sampling may pick the neighbour of the quad
    // cut to the box, as its corners are computed apart; a few such pixels, no more.
    EXPECT_LT(compare(trimmed / "selection.png", whole / "selection.png").differing, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Renderers, DesktopWindowOn, testing::ValuesIn(kRenderers), rendererName);

// The caption overlay is drawn by the window's renderer too (F1 toggles it in play).
TEST_F(DesktopWindow, DrawsTheCaptionsTheHeadlessRunnerDraws) {
    std::ofstream(dir_ / "road.txt") << "wait 7\nscreenshot home.png\n";
    const std::string script = (dir_ / "road.txt").string();
    Result window = testsupport::runCommand("cd " + dir_.string() + "/ && mkdir -p window && cd window && " +
                                            onDisplay(game("--captions --script " + script)));
    ASSERT_EQ(window.status, 0) << window.output;
    for (const char* run : {"headless", "plain"}) {
        Result r = testsupport::runCommand(
            "cd " + dir_.string() + " && mkdir -p " + run + " && cd " + run + " && " +
            game(std::string(run) == "plain" ? "--headless --script " + script
                                             : "--headless --captions --script " + script));
        ASSERT_EQ(r.status, 0) << r.output;
    }
    const Difference same = compare(dir_ / "window" / "home.png", dir_ / "headless" / "home.png");
    EXPECT_LT(same.meanAbs, 6.0);
    EXPECT_LT(same.farFraction, 0.03);
    const Difference captioned = compare(dir_ / "window" / "home.png", dir_ / "plain" / "home.png");
    EXPECT_GT(captioned.farFraction, same.farFraction + 0.005) << "the window drew no captions";
}

struct Start {
    const char* name;
    const char* keys; // a script that sets the store up before the session
};
// With progress the bonus is still due, but the balance, the calendar and the
// chosen girl differ from a fresh install's.
const Start kStarts[] = {{"fresh", ""},
                         {"with_progress", "set coin 1234\nset ARRVAL 1\nset DBCOUNT 3\nset DAY 1\n"
                                           "set character 2\nset HighestScoreTools 40\n"}};

void PrintTo(const Start& start, std::ostream* out) {
    *out << start.name;
}

std::string startName(const testing::TestParamInfo<Start>& start) {
    return start.param.name;
}

// One start a test: a session is mostly waiting for the player's next click.
class RecordedSession : public DesktopWindow, public testing::WithParamInterface<Start> {};

TEST_P(RecordedSession, ReplaysHeadlessToTheSameState) {
    const Start& start = GetParam();
    fs::path db = dir_ / (std::string(*start.keys ? "progress" : "fresh") + ".db");
    std::string rec = (dir_ / "session.txt").string();
    if (*start.keys) {
        std::ofstream(dir_ / "progress.txt") << start.keys;
        Result setUp = testsupport::runCommand(
            game("--headless --data " + db.string() + " --script " + (dir_ / "progress.txt").string()));
        ASSERT_EQ(setUp.status, 0) << setUp.output;
    }
    // A player's clicks through home, bonus and selection, then the window is closed.
    std::string player = game("--record " + rec + " --data " + db.string()) +
                         " & pid=$!; sleep 6; "
                         "wid=$(xdotool search --sync --name Makeover | head -1); "
                         "xdotool mousemove --window $wid 490 548 click 1; sleep 3; "
                         "xdotool mousemove --window $wid 320 908 click 1; sleep 4; "
                         "xdotool mousemove --window $wid 195 648 click 1; sleep 2; "
                         "xdotool key --window $wid Escape; sleep 2; "
                         "kill -TERM $pid; wait $pid";
    Result window = testsupport::runCommand(onDisplay(player));
    ASSERT_EQ(window.status, 0) << window.output;
    std::string recorded = readFile(rec);
    ASSERT_NE(recorded.find("press"), std::string::npos) << recorded;
    // How far the clicks got depends on the machine's speed; the ending checks are always there.
    ASSERT_NE(recorded.find("# where the session ended\nexpect scene Scene_"), std::string::npos) << recorded;
    // The replay's store is a fresh one in memory: the script brings the progress along.
    Result replay = testsupport::runCommand(game("--headless --script " + rec));
    EXPECT_EQ(replay.status, 0) << replay.output << "\n" << recorded;
    if (*start.keys) {
        EXPECT_NE(recorded.find("set coin 1234\n"), std::string::npos) << recorded;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, RecordedSession, testing::ValuesIn(kStarts), startName);

std::string sceneName(const testing::TestParamInfo<const char*>& scene) {
    return scene.param;
}

// One scene a test: each reaches its scene from the start of the game.
class FrameBenchmark : public DesktopWindow, public testing::WithParamInterface<const char*> {};

TEST_P(FrameBenchmark, ReachesItsSceneAndMeasures) {
    const std::string scene = GetParam();
    Result r = testsupport::runCommand(onDisplay(game("--bench " + scene + " --frames 3")));
    ASSERT_EQ(r.status, 0) << r.output;
    // "Scene_Home on software: 3 frames in 0.01 s: 300.0 frames/s, 12.00 ms of CPU a frame ..."
    std::size_t at = r.output.find(scene + " on ");
    ASSERT_NE(at, std::string::npos) << scene << "\n" << r.output;
    std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    EXPECT_NE(line.find(": 3 frames in "), std::string::npos) << line;
    EXPECT_NE(line.find(" frames/s, "), std::string::npos) << line;
    EXPECT_NE(line.find(" ms of CPU a frame"), std::string::npos) << line;
    EXPECT_NE(line.find("resident "), std::string::npos) << line;
    // On a GL drawn by the processor the window draws with pixman, unless the player
    // names a renderer.
    EXPECT_EQ(line.find(scene + " on pixman: "), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrameBenchmark,
                         testing::Values("Scene_Home", "Scene_DailyBonus", "Scene_Selection", "Scene_Loading",
                                         "Scene_DressUp", "Scene_MakeUp", "Scene_Spa", "Scene_Photo"),
                         sceneName);

TEST_F(DesktopWindow, FrameBenchmarkTakesANamedRendererAndAScriptOfOnesOwn) {
    Result named = testsupport::runCommand(
        onDisplay("SDL_RENDER_DRIVER=opengl " + game("--bench Scene_Home --frames 3")));
    ASSERT_EQ(named.status, 0) << named.output;
    EXPECT_NE(named.output.find("Scene_Home on opengl: "), std::string::npos) << named.output;
    // A script of one's own is the road: the frames are counted where it ends.
    std::ofstream(dir_ / "splash.txt") << "wait 0.5\nexpect scene Scene_Splash\n";
    Result own =
        testsupport::runCommand(onDisplay(game("--bench " + (dir_ / "splash.txt").string() + " --frames 3")));
    ASSERT_EQ(own.status, 0) << own.output;
    EXPECT_NE(own.output.find("splash.txt on "), std::string::npos) << own.output;
    // A scene it has no road to, a script it cannot read, and options that do not go
    // with it are malformed.
    for (const char* args : {"--bench Scene_Nowhere", "--bench /nowhere/road.txt", "--frames 10",
                             "--bench Scene_Home --headless", "--bench Scene_Home --frames 0"}) {
        Result bad = testsupport::runCommand(game(args));
        EXPECT_EQ(bad.status, 2) << args << "\n" << bad.output;
    }
}

TEST_F(DesktopWindow, WithoutADisplaySaysHowToRunHeadless) {
    // Left to itself, Debian's SDL falls back to a driver that shows nothing, and the
    // game would play on unseen for ever (the timeout turns that into status 124).
    for (const char* video : {"-u SDL_VIDEODRIVER", "SDL_VIDEODRIVER=x11"}) {
        Result r = testsupport::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(video) +
                                           " timeout 60 " + game("--data " + (dir_ / "x.db").string()));
        EXPECT_EQ(r.status, 1) << video << "\n" << r.output;
        EXPECT_EQ(lines(r.output), 1) << video << "\n" << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos) << video << "\n" << r.output;
    }
}

TEST_F(DesktopWindow, PlaysOnAnInvisibleDriverWhenAskedFor) {
    std::ofstream(dir_ / "splash.txt") << "wait 0.5\nexpect scene Scene_Splash\n";
    Result r = testsupport::runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen " + kNoLeakCheck + "timeout 60 " +
        game("--data " + (dir_ / "s.db").string() + " --script " + (dir_ / "splash.txt").string()));
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(DesktopWindow, WithoutASoundCardSaysSoInOneLine) {
    std::ofstream(dir_ / "splash.txt") << "wait 0.5\nexpect scene Scene_Splash\n";
    // A device ALSA does not know makes it print its own lines first; a driver SDL
    // does not have fails before any library speaks.
    for (const char* sound : {"SDL_AUDIODRIVER=alsa AUDIODEV=nosuchdevice", "SDL_AUDIODRIVER=nosuchdriver"}) {
        fs::path err = dir_ / "stderr.txt";
        Result r = testsupport::runCommand(onDisplay(
            std::string(sound) + " " +
            game("--data " + (dir_ / "s.db").string() + " --script " + (dir_ / "splash.txt").string()) +
            " 2>" + err.string()));
        EXPECT_EQ(r.status, 0) << sound << "\n" << r.output;
        std::string said = readFile(err);
        EXPECT_EQ(lines(said), 1) << sound << "\n" << said;
        EXPECT_NE(said.find("makeover: no sound"), std::string::npos) << sound << "\n" << said;
    }
}

} // namespace
