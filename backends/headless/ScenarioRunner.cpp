/*
 * Plays a parsed script against a running game and checks the outcome. The runner turns each
 * command into touches, key events, hook calls or files, and advances the game through frame(), so
 * time passes only in whole steps of 1/fps. The expect commands read the running scene, the
 * settings store and the engine's sound and command logs, and the first failure ends the run with
 * its script line on the error stream. HeadlessGame builds the engine with the objects it points
 * to; the runner only borrows an engine, which must outlive it.
 */
#include "backends/headless/ScenarioRunner.h"

#include "backends/headless/PictureFolder.h"
#include "backends/headless/SoftwareCanvas.h"
#include "backends/headless/StateDump.h"
#include "backends/native/SqliteStore.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/GameLoop.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/NativeBridge.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

namespace headless {
namespace {

// Headless plays the phone's native side: the ad manager is there and answers.
class RecordingBridge : public eng::NativeBridge {
  public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig) override {
        // Only these three calls without arguments or result are answered with true; any other
        // class, method or signature gets false.
        return cls == "AdmobManager" && sig == "()V" &&
               (method == "ShowInterstitialAd" || method == "ShowBannerAd" || method == "HideBannerAd");
    }
};

// Every picture shown on screen in the running scene, for expect shown / hidden.
void collectPictures(const eng::Node& n, const std::string& picture, int& shown, int& total) {
    std::string pic;
    if (auto* s = dynamic_cast<const eng::Sprite*>(&n)) pic = s->picture();
    // A node that is both a sprite and a menu item is matched by the menu item's picture, as this
    // test comes last.
    if (auto* m = dynamic_cast<const eng::MenuItem*>(&n)) pic = m->picture();
    if (pic == picture) {
        ++total;
        if (n.shown()) ++shown;
    }
    // The walk goes on below nodes that are not shown, so total also counts pictures there.
    for (const auto& c : n.children()) collectPictures(*c, picture, shown, total);
}

// Depth first, stopping at the first shown label whose whole text equals the given one; part of a
// text does not match.
bool findLabel(const eng::Node& n, const std::string& text) {
    if (auto* l = dynamic_cast<const eng::Label*>(&n); l && l->text() == text && n.shown()) return true;
    for (const auto& c : n.children())
        if (findLabel(*c, text)) return true;
    return false;
}

// Puts the words from index `from` back together with single spaces: {"label", "Game", "Over"}
// from 1 gives "Game Over". Runs of spaces in the script line are therefore lost.
std::string join(const std::vector<std::string>& w, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
    return s;
}

} // namespace

// The engine is built last because its config takes plain pointers to the store, the bridge and
// the picture saver. Those members are declared before engine_, so they are also destroyed after
// it; keep that order.
HeadlessGame::HeadlessGame(const std::string& assetsDir, const std::string& dataPath, std::uint32_t seed,
                           const std::string& picturesDir) {
    if (dataPath.empty())
        store_ = std::make_unique<eng::MemoryStore>();
    else
        store_ = eng::SqliteStore::open(dataPath);
    bridge_ = std::make_unique<RecordingBridge>();
    if (!picturesDir.empty()) pictures_ = std::make_unique<PictureFolder>(picturesDir);
    eng::EngineConfig config;
    config.assetsDir = assetsDir;
    config.store = store_.get();
    config.bridge = bridge_.get();
    // Null when picturesDir is empty.
    config.pictures = pictures_.get();
    config.seed = seed;
    engine_ = std::make_unique<eng::Engine>(config);
}

// Defined here, where the types are complete: the header only declares them, and unique_ptr needs
// the full type to delete.
HeadlessGame::~HeadlessGame() = default;

ScenarioRunner::ScenarioRunner(eng::Engine& engine, const RunOptions& options, AppHooks hooks,
                               std::ostream& out, std::ostream& err)
    : engine_(engine), options_(options), hooks_(std::move(hooks)), out_(out), err_(err),
      loop_(std::make_unique<eng::GameLoop>(engine.director(), 1.0 / options.fps)) {
    // Checks and dumps count every sound and command since the first frame.
    engine_.audio().keepFullLog();
    // Both logs are switched to full before the launch hook runs, so what the launch itself plays
    // or sends is counted too.
    engine_.platform().keepFullLogs();
    engine_.director().setCaptionsShown(options_.captions);
    if (hooks_.launch) hooks_.launch();
}

// The release hook runs while the loop and the canvas still exist, since members are destroyed
// after this body.
ScenarioRunner::~ScenarioRunner() {
    if (hooks_.release) hooks_.release();
}

// Every step of the loop goes through here, so a backend's afterFrame hook misses none.
void ScenarioRunner::frame() {
    loop_->step();
    if (frameHooks_.afterFrame) frameHooks_.afterFrame();
}

void ScenarioRunner::frames(double seconds) {
    // Rounded to the nearest frame: at 60 fps, 0.5 s is 30 frames, 0.01 s is 1 and 0.008 s is
    // none.
    long long n = std::llround(seconds * options_.fps);
    for (long long i = 0; i < n; ++i) frame();
}

int ScenarioRunner::run(const Script& script) {
    for (const Command& c : script.commands)
        if (!execute(c)) return 1;
    return 0;
}

// Returns false in every case, so callers can write `return fail(...)` or `condition ||
// fail(...)`.
bool ScenarioRunner::fail(const Command& c, const std::string& what) {
    err_ << "line " << c.line << ": " << what << "\n";
    return false;
}

// Indexes words and numbers without checking their counts; parseScript has already refused lines
// with too few.
bool ScenarioRunner::execute(const Command& c) {
    eng::Director& d = engine_.director();
    const auto& n = c.numbers;
    // Goes to the error stream, which keeps a dump written to `-` free of other text.
    if (options_.verbose) err_ << "[" << d.time() << "] " << c.name << " " << join(c.words, 0) << "\n";
    if (c.name == "wait") {
        frames(n[0]);
    } else if (c.name == "tap") {
        // Press and release fall in separate frames, so the game sees the finger down for one
        // step.
        loop_->touch(eng::TouchPhase::Began, {float(n[0]), float(n[1])});
        frame();
        loop_->touch(eng::TouchPhase::Ended, {float(n[0]), float(n[1])});
        frame();
    } else if (c.name == "press" || c.name == "move" || c.name == "release") {
        auto phase = c.name == "press"  ? eng::TouchPhase::Began
                     : c.name == "move" ? eng::TouchPhase::Moved
                                        : eng::TouchPhase::Ended;
        loop_->touch(phase, {float(n[0]), float(n[1])});
        frame();
    } else if (c.name == "drag") {
        eng::Vec2 a{float(n[0]), float(n[1])}, b{float(n[2]), float(n[3])};
        loop_->touch(eng::TouchPhase::Began, a);
        frame();
        // At least one move, even for a duration of 0. At 60 fps, 0.5 s gives 30 moves, and with
        // the press and release frames the drag lasts 32 frames.
        long long steps = std::max<long long>(1, std::llround(n[4] * options_.fps));
        for (long long i = 1; i <= steps; ++i) {
            // Runs from 1/steps up to 1, so the last move is already at the end point before the
            // finger lifts there.
            float t = float(i) / float(steps);
            loop_->touch(eng::TouchPhase::Moved, a + (b - a) * t);
            frame();
        }
        loop_->touch(eng::TouchPhase::Ended, b);
        frame();
    } else if (c.name == "key") {
        loop_->keyReleased(eng::kKeyBack);
        frame();
    } else if (c.name == "background") {
        // No frame is stepped for this command or for foreground.
        if (hooks_.background) hooks_.background();
    } else if (c.name == "foreground") {
        if (hooks_.foreground) hooks_.foreground();
    } else if (c.name == "set") {
        engine_.settings().setInt(c.words[0], *c.integer);
    } else if (c.name == "dump") {
        std::string json = stateJson(engine_);
        if (c.words[0] == "-") {
            out_ << json;
        } else {
            std::ofstream f(c.words[0]);
            // A file that could not be opened is caught here too, because writing to its stream
            // fails.
            if (!(f << json)) return fail(c, "cannot write " + c.words[0]);
        }
    } else if (c.name == "screenshot") {
        std::string error;
        bool ok = false;
        // A backend's own screenshot hook takes precedence; the software canvas is made only when
        // there is none.
        if (frameHooks_.screenshot) {
            ok = frameHooks_.screenshot(c.words[0], error);
        } else {
            eng::DrawList list;
            d.buildDrawList(list);
            // One canvas for the run: its pictures are decoded once, not at every screenshot.
            if (!canvas_) canvas_ = std::make_unique<eng::SoftwareCanvas>(engine_.textures());
            canvas_->render(list);
            ok = canvas_->writePng(c.words[0], &error);
        }
        if (!ok) return fail(c, error);
    } else if (c.name == "expect") {
        return expect(c);
    }
    return true;
}

bool ScenarioRunner::expect(const Command& c) {
    const std::string& what = c.words[0];
    eng::Director& d = engine_.director();
    if (what == "scene") {
        std::string now = sceneClass(d.runningScene());
        if (now != c.words[1])
            return fail(c, "expected scene " + c.words[1] + ", found " + (now.empty() ? "none" : now));
        return true;
    }
    if (what == "key") {
        auto v = engine_.settings().store().get(c.words[1]);
        std::string want = std::to_string(*c.integer);
        if (v != c.integer)
            return fail(c, "expected key " + c.words[1] + " = " + want + ", found " +
                               (v ? std::to_string(*v) : std::string("nothing stored")));
        return true;
    }
    if (what == "sound" || what == "nosound") {
        // The count covers the whole run, not the time since the previous check: nosound fails
        // even if the sound was played long before. Stop entries are left out.
        long count = 0;
        for (const auto& s : engine_.audio().log())
            if (!s.stop && s.file == c.words[1]) ++count;
        if (what == "nosound")
            return count == 0 || fail(c, c.words[1] + " was played " + std::to_string(count) + " times");
        if (c.integer) {
            long want = *c.integer;
            return count == want || fail(c, "expected " + c.words[1] + " played " + std::to_string(want) +
                                                " times, found " + std::to_string(count));
        }
        return count > 0 || fail(c, "expected sound " + c.words[1] + ", never played");
    }
    if (what == "music") {
        // The log is searched for the start entry with the looping sound's id; if several match,
        // the last one names it. With no match the name stays "none", so `expect music none` can
        // be written.
        int id = engine_.audio().loopingId();
        std::string now = "none";
        for (const auto& s : engine_.audio().log())
            if (!s.stop && s.id == id) now = s.file;
        return now == c.words[1] || fail(c, "expected music " + c.words[1] + ", found " + now);
    }
    if (what == "command") {
        const auto& cmds = engine_.platform().commands();
        long count = std::count(cmds.begin(), cmds.end(), c.words[1]);
        if (c.integer) {
            long want = *c.integer;
            return count == want ||
                   fail(c, "expected command " + c.words[1] + " sent " + std::to_string(want) +
                               " times, found " + std::to_string(count));
        }
        return count > 0 || fail(c, "expected command " + c.words[1] + ", never sent");
    }
    if (what == "shown" || what == "hidden") {
        // Without a running scene both counts stay 0: shown then fails and hidden holds.
        int shown = 0, total = 0;
        if (eng::Scene* top = d.runningScene()) collectPictures(*top, c.words[1], shown, total);
        if (what == "shown")
            return shown > 0 || fail(c, "expected " + c.words[1] + " shown, found " + std::to_string(total) +
                                            " such nodes, none shown");
        // Also holds when no node in the scene has the picture, so a misspelt name passes as
        // hidden.
        return shown == 0 || fail(c, "expected " + c.words[1] + " hidden, found it shown");
    }
    if (what == "label") {
        std::string text = join(c.words, 1);
        eng::Scene* top = d.runningScene();
        return (top && findLabel(*top, text)) || fail(c, "expected a label showing \"" + text + "\"");
    }
    // Not reached for a parsed script, as check() in Script.cpp accepts only the kinds handled
    // above.
    return fail(c, "unknown expectation " + what);
}

} // namespace headless
