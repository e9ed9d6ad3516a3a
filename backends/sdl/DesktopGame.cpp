#include "backends/sdl/DesktopGame.h"

#include "automation/FrameBench.h"
#include "automation/ScenarioRunner.h"
#include "automation/Script.h"
#include "automation/SessionRecorder.h"
#include "automation/StateDump.h"
#include "backends/native/DataPath.h"
#include "backends/native/NativeServices.h"
#include "backends/native/PictureFolder.h"
#include "backends/native/SqliteStore.h"
#include "backends/sdl/BrowserOpener.h"
#include "backends/sdl/GlProbe.h"
#include "backends/sdl/PackWatcher.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/StderrCapture.h"
#include "backends/sdl/SurfaceRenderer.h"
#include "backends/sdl/WindowShape.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/GameLoop.h"
#include "engine/KeyValueStore.h"
#include "engine/NativeBridge.h"
#include "engine/PicturePreloader.h"
#include "engine/Scene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

namespace sdl {
namespace {

// Time a frame may give to pictures of the scene to come: a picture or two, well
// within a step, so the loading bar keeps its pace.
constexpr double kPrepareSeconds = 0.004;

// The desktop has no ad manager: requests do nothing, and --verbose says so.
class DesktopBridge : public eng::NativeBridge {
  public:
    explicit DesktopBridge(bool verbose) : verbose_(verbose) {}
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig) override {
        if (verbose_)
            std::cerr << "makeover: no native " << cls << "." << method << sig << " on the desktop\n";
        return false;
    }

  private:
    bool verbose_;
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// The processor draws the window itself when the GL would be drawn by it anyway:
// pixman into the window's surface (SurfaceRenderer.h), a fraction of the time a
// software GL takes and none of its memory; drawing the dress-up it takes a quarter of
// the time SDL's own software renderer does (bench/window_compositors_bench.cpp).
// SDL_RENDER_DRIVER, when the player sets it, decides instead ("software": SDL's own).
bool drawInSoftware(const std::optional<GlProbe>& probe) {
    if (!probe) return false;
    const std::optional<std::string>& gl = probe->renderer();
    return !gl || softwareGl(*gl);
}

// The game's design area one pixel a point, scaled down to fit the screen's usable area.
bool openWindow(Window& w, eng::Size design, bool vsync, bool software) {
    SDL_Rect usable{0, 0, static_cast<int>(design.width), static_cast<int>(design.height)};
    SDL_GetDisplayUsableBounds(0, &usable);
    float scale = std::min({1.0f, (usable.h - 40) / design.height, usable.w / design.width});
    scale = std::max(scale, 0.2f);
    int width = static_cast<int>(design.width * scale), height = static_cast<int>(design.height * scale);
    w.window = SDL_CreateWindow("Makeover", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
    if (!w.window) return false;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, vsync ? "1" : "0");
    // SDL's software renderer, named by the player, draws into the window itself too.
    const char* named = SDL_getenv("SDL_RENDER_DRIVER");
    if (named && SDL_strcasecmp(named, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (software) {
        // Into the window itself, not through a GL texture SDL would make for it: its
        // surface, or SDL's software renderer where the video driver offers none.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(w.window)) return true;
        w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
        return w.renderer != nullptr;
    }
    w.renderer =
        SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    return w.renderer != nullptr;
}

// Drivers that show nothing: with no display Debian's SDL falls back to them.
bool invisible(const std::string& driver) {
    return SDL_strcasecmp(driver.c_str(), "offscreen") == 0 || SDL_strcasecmp(driver.c_str(), "dummy") == 0;
}

// The player named the driver in SDL_VIDEODRIVER (a comma-separated list).
bool asked(const std::string& driver) {
    const char* env = SDL_getenv("SDL_VIDEODRIVER");
    std::stringstream list(env ? env : "");
    for (std::string name; std::getline(list, name, ',');)
        if (SDL_strcasecmp(name.c_str(), driver.c_str()) == 0) return true;
    return false;
}

// The M key: all sound off or on. A recording replays it as the stored switches it wrote.
void toggleSound(const AppHooks& hooks, eng::KeyValueStore& store, automation::SessionRecorder* recorder,
                 std::uint64_t frame) {
    auto before = store.all();
    hooks.toggleSound();
    if (!recorder) return;
    for (const auto& [key, value] : store.all())
        if (before.count(key) == 0 || before[key] != value)
            recorder->event(frame, "set " + key + " " + std::to_string(value));
}

} // namespace

int runDesktop(const DesktopConfig& config, const AppHooks& hooks) {
    std::optional<GlProbe> probe;
    if (!SDL_getenv("SDL_RENDER_DRIVER")) probe.emplace();
    const bool software = drawInSoftware(probe);
    // Probing for a display makes the video libraries complain on their own.
    StderrCapture quiet;
    std::string noDisplay;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        noDisplay = SDL_GetError();
    } else if (const char* driver = SDL_GetCurrentVideoDriver();
               driver && invisible(driver) && !asked(driver)) {
        noDisplay = std::string("SDL would draw to its invisible '") + driver +
                    "' driver; SDL_VIDEODRIVER=" + driver + " allows it";
        SDL_Quit();
    }
    // The window's own connection is open: the probe's may go.
    if (probe) probe->release();
    quiet.restore(noDisplay.empty());
    if (!noDisplay.empty()) {
        std::cerr << "makeover: no display to open a window on (" << noDisplay
                  << "); to play without one: makeover --headless --script FILE\n";
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    int status = 0;
    {
        Window w;
        const bool bench = !config.benchScene.empty();
        if (!openWindow(w, hooks.designSize, !bench, software)) {
            std::cerr << "makeover: cannot open the window: " << SDL_GetError() << "\n";
            IMG_Quit();
            SDL_Quit();
            return 1;
        }
        std::unique_ptr<eng::KeyValueStore> store;
        if (bench && config.dataPath.empty())
            store = std::make_unique<eng::MemoryStore>(); // the player's progress stays as it is
        else
            store = eng::SqliteStore::open(config.dataPath.empty() ? eng::defaultSettingsPath().string()
                                                                   : config.dataPath);
        SdlAudio audio;
        BrowserOpener opener;
        DesktopBridge bridge(config.verbose);
        headless::PictureFolder pictures(config.picturesDir.empty()
                                             ? headless::PictureFolder::playersFolder()
                                             : std::filesystem::path(config.picturesDir));
        eng::EngineConfig ec;
        ec.assetsDir = config.assetsDir;
        native::addNativeReaders(ec.services);
        ec.services.store = store.get();
        ec.services.sound = &audio;
        ec.services.urlOpener = &opener;
        ec.services.bridge = &bridge;
        ec.services.pictureSaver = &pictures;
        ec.seed = config.seed;
        ec.designSize = hooks.designSize;
        eng::Engine engine(ec);
        eng::Director& director = engine.director();
        director.setCaptionsShown(config.captions);
        std::unique_ptr<WindowRenderer> renderer;
        if (w.renderer)
            renderer = std::make_unique<SdlRenderer>(w.renderer, engine.textures(), hooks.designSize,
                                                     SdlRenderer::Decoding::OnAThread);
        else
            renderer = std::make_unique<SurfaceRenderer>(w.window, engine.textures(), hooks.designSize);
        renderer->setTrimming(!config.wholePictures);
        PackWatcher watcher(engine, *renderer, audio, config.assetsDir, config.watch);
        // Before a frame is built: the pack's changes read, the mouse told to the inspector.
        auto engineersTools = [&] {
            watcher.poll();
            if (!director.inspectorShown()) return;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            director.setPointer(SDL_GetMouseFocus() == w.window
                                    ? std::optional<eng::Vec2>(director.frameToDesign({float(mx), float(my)}))
                                    : std::nullopt);
        };
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w.window, &ww, &wh);
        director.setFrameSize(static_cast<float>(ww), static_cast<float>(wh));
        eng::DrawList list;
        auto draw = [&] {
            director.buildDrawList(list);
            renderer->render(list);
        };
        // After a frame is shown: a few pictures of the scene to come are got ready.
        auto prepareAhead = [&] {
            if (!config.wholePictures) engine.preloader().prepareSome(*renderer, kPrepareSeconds);
        };
        // A scripted frame: the window's events taken, the frame drawn and shown.
        auto showFrame = [&] {
            SDL_PumpEvents();
            engineersTools();
            draw();
            renderer->present();
            prepareAhead();
        };

        // A script's screenshot: the frame drawn and read back from the window.
        auto screenshot = [&](const std::string& path, std::string& err) {
            draw();
            eng::Bitmap frame;
            bool ok = renderer->readPixels(frame) && frame.width > 0 && frame.height > 0;
            SDL_Surface* s =
                ok ? SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                                        frame.width * 4, SDL_PIXELFORMAT_RGBA32)
                   : nullptr;
            ok = s != nullptr;
            if (ok) {
                std::error_code ec2;
                auto parent = std::filesystem::path(path).parent_path();
                if (!parent.empty()) std::filesystem::create_directories(parent, ec2);
                ok = IMG_SavePNG(s, path.c_str()) == 0;
            }
            if (!ok) err = std::string("cannot write ") + path + ": " + SDL_GetError();
            if (s) SDL_FreeSurface(s);
            renderer->present();
            return ok;
        };

        if (bench) {
            automation::BenchWindow bw;
            bw.drawFrame = showFrame;
            bw.screenshot = screenshot;
            bw.textureBytes = [&] { return renderer->textureBytes(); };
            bw.driver = renderer->name();
            std::string error;
            if (auto scene = automation::findBenchScene(config.benchScene, error)) {
                status = automation::runFrameBench(engine, hooks, *scene, config.benchFrames, bw, std::cout,
                                                   std::cerr);
            } else {
                std::cerr << "makeover: " << error << "\n";
                status = 2;
            }
        } else if (!config.scriptPath.empty()) {
            // A scenario drives the window: the same frames as headless, drawn for real.
            automation::Script script;
            std::string error;
            std::ifstream in(config.scriptPath);
            if (!in || !automation::parseScript(in, script, error)) {
                std::cerr << "makeover: " << config.scriptPath << ": " << (in ? error : "cannot read")
                          << "\n";
                status = 2;
            } else {
                automation::RunOptions ro;
                ro.assetsDir = config.assetsDir;
                ro.verbose = config.verbose;
                ro.captions = config.captions;
                automation::ScenarioRunner runner(engine, ro, hooks, std::cout, std::cerr);
                automation::FrameHooks fh;
                fh.afterFrame = showFrame;
                fh.screenshot = screenshot;
                runner.setFrameHooks(fh);
                status = runner.run(script);
            }
        } else {
            std::ofstream recording;
            std::unique_ptr<automation::SessionRecorder> recorder;
            if (!config.recordPath.empty()) {
                recording.open(config.recordPath);
                recorder =
                    std::make_unique<automation::SessionRecorder>(recording, config.seed, config.recordPath);
                if (!recorder->ok()) {
                    std::cerr << "makeover: cannot write the recording " << config.recordPath << "\n";
                    recorder.reset();
                }
            }
            if (hooks.launch) hooks.launch();
            // After the launch, as a replay sets them: both then run from the same store.
            if (recorder) recorder->start(store->all());
            eng::GameLoop loop(director);
            WindowShape shape(w.window, {static_cast<int>(hooks.designSize.width),
                                         static_cast<int>(hooks.designSize.height)});
            // Mouse points in the window, to design points of the area the design is shown in.
            auto design = [&](int x, int y) {
                SDL_Rect a = shape.area();
                return director.frameToDesign({float(x - a.x), float(y - a.y)});
            };
            // Each input is written down as it goes in, so the recording replays frame for frame.
            if (recorder) recorder->listenTo(loop);
            bool held = false;
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
            loop.restartClock(now());
            while (!director.ended()) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    switch (e.type) {
                    case SDL_QUIT:
                        director.end();
                        break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && director.animating()) {
                            if (hooks.background) hooks.background();
                            if (recorder) recorder->event(director.frames(), "background");
                        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                    e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                                   !director.animating()) {
                            if (hooks.foreground) hooks.foreground();
                            if (recorder) recorder->event(director.frames(), "foreground");
                            loop.restartClock(now()); // no jump in time
                        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                            shape.sizeChanged(e.window.data1, e.window.data2);
                            SDL_Rect a = shape.area();
                            director.setFrameSize(static_cast<float>(a.w), static_cast<float>(a.h));
                        }
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (e.button.button == SDL_BUTTON_LEFT) {
                            held = true;
                            loop.touch(eng::TouchPhase::Began, design(e.button.x, e.button.y));
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        if (held) loop.touch(eng::TouchPhase::Moved, design(e.motion.x, e.motion.y));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (e.button.button == SDL_BUTTON_LEFT && held) {
                            held = false;
                            loop.touch(eng::TouchPhase::Ended, design(e.button.x, e.button.y));
                        }
                        break;
                    case SDL_KEYDOWN:
                        // Full screen as the key goes down: Alt may be let go before Enter.
                        if (!e.key.repeat &&
                            (e.key.keysym.sym == SDLK_F11 ||
                             ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                              (e.key.keysym.mod & KMOD_ALT))))
                            shape.toggleFullscreen();
                        break;
                    case SDL_KEYUP:
                        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                            loop.keyReleased(eng::kKeyBack);
                        else if (e.key.keysym.sym == SDLK_F1) // engineers' key: not recorded, not the game's
                            director.setCaptionsShown(!director.captionsShown());
                        else if (e.key.keysym.sym == SDLK_F2) // the inspector, as F1
                            director.setInspectorShown(!director.inspectorShown());
                        else if (e.key.keysym.sym == SDLK_F5) // the artists' key, as F1
                            watcher.rescan();
                        else if (e.key.keysym.sym == SDLK_m && hooks.toggleSound) // the player's switch
                            toggleSound(hooks, *store, recorder.get(), director.frames());
                        break;
                    default:
                        break;
                    }
                }
                if (!director.animating()) {
                    SDL_WaitEventTimeout(nullptr, 100);
                    loop.restartClock(now());
                    continue;
                }
                engineersTools();
                // One draw a game step: the picture changes only at a step.
                if (loop.runFrame(now(), &list) > 0) {
                    renderer->setViewport(shape.viewport(renderer->outputSize()));
                    renderer->render(list);
                    renderer->present();
                    prepareAhead();
                }
                std::this_thread::sleep_for(std::chrono::duration<double>(loop.untilNextStep(now())));
            }
            if (recorder)
                recorder->finish(director.frames(), automation::sceneClass(director.runningScene()),
                                 store->all());
            if (hooks.release) hooks.release();
        }
    }
    IMG_Quit();
    SDL_Quit();
    return status;
}

} // namespace sdl
