/*
 * Runs the game inside a browser page, driven by the browser's callbacks rather than by a loop of
 * its own. The constructor wires the engine, its services and the recorder; start() must then
 * succeed before a frame can run, since it makes the WebGL context and the renderer. Each
 * animation frame sizes the canvas, steps the game into list_ and renders that list, or only
 * rebuilds it while the game is held. Input handlers pass through WebGame to the game loop, with
 * page pixels turned into design ones. A lost context halts all this until a new renderer exists.
 */
#include "backends/web/WebGame.h"

#include "automation/SessionRecorder.h"
#include "automation/StateDump.h"
#include "backends/web/WebRenderer.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/GameLoop.h"
#include "engine/PicturePreloader.h"
#include "engine/Scene.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <iostream>

extern "C" {
void makeover_page_first_frame();
void makeover_page_watch_back();
void makeover_page_say(const char* text);
void makeover_page_checks();
int makeover_part_pending(const char* part);
}

namespace web {
namespace {

constexpr const char* kCanvas = "#canvas";
// Scenes that wait, near their end, for a part of the pack still on its way: the
// splash (3 s) for the front scenes' files, the loading scene (which opens its
// activity 7 s in, its bar full from 6.5 s) for the activities' files.
struct Wait {
    const char* scene;
    double at;
    const char* part;
};
constexpr Wait kWaits[] = {{"Scene_Splash", 2.9, "front"}, {"Scene_Loading", 6.6, "rest"}};

// Pixels beyond twice the page's size add nothing the pictures have.
constexpr double kMaxPixelRatio = 2;

enum Phase { kBegan, kMoved, kEnded, kCancelled };

eng::TouchPhase touchPhase(int phase) {
    switch (phase) {
    case kBegan:
        return eng::TouchPhase::Began;
    case kMoved:
        return eng::TouchPhase::Moved;
    case kEnded:
        return eng::TouchPhase::Ended;
    default:
        return eng::TouchPhase::Cancelled;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* game = static_cast<WebGame*>(user);
    int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kBegan
                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMoved
                : type == EMSCRIPTEN_EVENT_TOUCHEND  ? kEnded
                                                     : kCancelled;
    // The event lists each finger still down as well as those that caused it. With two fingers
    // held and one moving, only the moving one has isChanged set, so the other sends nothing.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            game->touch(phase, float(t.clientX), float(t.clientY), static_cast<int>(t.identifier));
    }
    return EM_TRUE; // no scrolling, no zoom, no mouse events made up from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // A move's button field does not say what is held, so moves skip this test; mouse() drops
    // those made without a press.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kBegan
                : type == EMSCRIPTEN_EVENT_MOUSEUP ? kEnded
                                                   : kMoved;
    static_cast<WebGame*>(user)->mouse(phase, float(e->clientX), float(e->clientY));
    return EM_FALSE;
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* e, void* user) {
    std::string key = e->key;
    if (key != "Escape" && key != "GoBack" && key != "BrowserBack") return EM_FALSE;
    static_cast<WebGame*>(user)->back();
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebGame*>(user)->setHidden(e->hidden);
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* user) {
    static_cast<WebGame*>(user)->contextLost();
    return EM_TRUE; // prevents the default: the browser may give the context back
}

EM_BOOL onContextRestored(int, const void*, void* user) {
    static_cast<WebGame*>(user)->contextRestored();
    return EM_TRUE;
}

// The page's steady clock.
double seconds() {
    return emscripten_get_now() / 1000.0;
}

} // namespace

// The services are members declared before engine_, so the pointers handed over here outlive it.
// The recorder gets the engine's seed and listens to the loop from before the first frame.
WebGame::WebGame(const std::string& assetsDir, std::uint32_t seed)
    : assetsDir_(assetsDir), hooks_(gameHooks(assetsDir)) {
    eng::EngineConfig config;
    config.assetsDir = assetsDir;
    config.services.store = &store_;
    config.services.sound = &audio_;
    config.services.urlOpener = &opener_;
    config.services.bridge = &bridge_;
    config.services.pictures = &pictures_;
    config.services.propertyLists = &propertyLists_;
    config.services.pictureSaver = &pictureSaver_;
    // A hidden page's sound suspends, and goes on when the page is shown again.
    config.pauseSoundWhenAway = true;
    config.seed = seed;
    config.designSize = hooks_.designSize;
    engine_ = std::make_unique<eng::Engine>(config);
    loop_ = std::make_unique<eng::GameLoop>(engine_->director());
    recorder_ = std::make_unique<automation::SessionRecorder>(recording_, seed, "session.txt");
    recorder_->listenTo(*loop_);
}

// Users go before what they use: the renderer was given the engine's assets, the recorder listens
// to the loop, and the loop was built on the engine's director.
WebGame::~WebGame() {
    renderer_.reset();
    recorder_.reset();
    loop_.reset();
    engine_.reset();
}

// The order matters: the context must be current before the renderer compiles its shaders, and the
// canvas is fitted before the launch hook so that the director has a frame size by then.
bool WebGame::start() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::cerr << "makeover: this browser gives the page no WebGL; the game cannot be shown\n";
        makeover_page_say("This browser cannot show the game: it gives the page no WebGL.");
        return false;
    }
    renderer_ = std::make_unique<WebRenderer>(engine_->assets(), engine_->director().designSize());
    if (!renderer_->ok()) return false;
    fitCanvas();

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    // Moves and releases are watched on the whole window, so a drag that leaves the canvas still
    // ends; presses count on the canvas alone.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyUp);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, onContextRestored);
    makeover_page_watch_back();
    makeover_page_checks();

    if (hooks_.launch) hooks_.launch();
    // After the launch, as a replay sets them: both then run from the same store.
    recorder_->start(store_.all());
    loop_->restartClock(seconds());
    // A rate of 0 asks for the browser's animation frames, and the false lets start() return
    // instead of simulating an endless loop. The frames get this object as a bare pointer, so it
    // must live as long as they run.
    emscripten_set_main_loop_arg(frameThunk, this, 0, EM_FALSE);
    return true;
}

void WebGame::frameThunk(void* self) {
    static_cast<WebGame*>(self)->frame();
}

// Keeps the drawing buffer in step with the page's layout. A 390 x 844 canvas at a device ratio of
// 3 is clamped to 2 and gets 780 x 1688 pixels, while the director is still told 390 x 844.
void WebGame::fitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    if (cssW <= 0 || cssH <= 0) return;
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    int w = static_cast<int>(std::lround(cssW * ratio)), h = static_cast<int>(std::lround(cssH * ratio));
    // Setting a canvas's size clears it even when the size is the same, so it is done on a change
    // alone.
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        width_ = w;
        height_ = h;
    }
    // Touches come in the page's pixels: the frame is measured in them too.
    engine_->director().setFrameSize(static_cast<float>(cssW), static_cast<float>(cssH));
}

void WebGame::frame() {
    fitCanvas();
    eng::Director& director = engine_->director();
    if (contextLost_) {
        // Nothing to draw on: the game waits as it does in the background.
        loop_->restartClock(seconds());
        return;
    }
    // sceneClass_ and sceneSince_ date from the end of an earlier frame. A splash that came at 10
    // s is held from about 12.9 s for as long as its part is pending; a part that has arrived
    // holds nothing.
    bool waitForPack = false;
    for (const Wait& w : kWaits)
        if (sceneClass_ == w.scene && director.time() - sceneSince_ >= w.at && makeover_part_pending(w.part))
            waitForPack = true;
    if (paused_ || waitForPack) {
        // The clock restarts on each held frame, so the wait is not made up for afterwards. The
        // list is still built, as the canvas is drawn again below.
        loop_->restartClock(seconds());
        director.buildDrawList(list_);
    } else {
        // A picture taken in this frame is drawn into the canvas before the frame is.
        pictureSaver_.setRenderer(renderer_.get(), width_, height_, director.designSize());
        loop_->runFrame(seconds(), &list_);
    }
    std::string scene = automation::sceneClass(director.runningScene());
    // Scenes are told apart by class name, so one followed directly by another of its class keeps
    // the first one's start time.
    if (scene != sceneClass_) {
        sceneClass_ = scene;
        sceneSince_ = director.time();
    }
    bool complete = renderer_->render(list_, width_, height_);
    // The scene to come's pictures, handed to the browser to decode a few at a time.
    engine_->preloader().prepareSome(*renderer_, 0.002);
    // Waits for a frame that has quads and all their pictures, so the page is told once, and not
    // for a blank or half-decoded frame.
    if (!firstFrameShown_ && complete && !list_.quads.empty()) {
        firstFrameShown_ = true;
        makeover_page_first_frame();
    }
    if (director.ended()) {
        emscripten_cancel_main_loop();
        if (hooks_.release) hooks_.release();
        std::cout << "makeover: the game has ended" << std::endl;
        makeover_page_say("Thanks for playing! Reload the page to play again.");
    }
}

void WebGame::touch(int phase, float cssX, float cssY, int finger) {
    loop_->touch(touchPhase(phase), engine_->director().frameToDesign({cssX, cssY}), finger);
}

// mouseDown_ turns the mouse into finger 0: press, drag and release give Began, Moved and Ended,
// and moves after the release are dropped.
void WebGame::mouse(int phase, float cssX, float cssY) {
    if (phase == kBegan) {
        mouseDown_ = true;
    } else if (!mouseDown_) {
        return; // a hover, or a release of a press that began elsewhere
    } else if (phase == kEnded) {
        mouseDown_ = false;
    }
    touch(phase, cssX, cssY, 0);
}

void WebGame::back() {
    loop_->keyReleased(eng::kKeyBack);
}

// A repeat of the same state is ignored, so hooks and recorded events alternate between background
// and foreground. Each event is stamped with the frame count, and coming back restarts the clock
// so that the time away is not played.
void WebGame::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        if (hooks_.background) hooks_.background();
        recorder_->event(engine_->director().frames(), "background");
    } else {
        if (hooks_.foreground) hooks_.foreground();
        recorder_->event(engine_->director().frames(), "foreground");
        loop_->restartClock(seconds());
    }
}

std::string WebGame::inputsJson() const {
    std::string json = "[";
    for (const auto& e : recorder_->entries()) {
        if (json.size() > 1) json += ",";
        json += "{\"frame\":" + std::to_string(e.frame) + ",\"command\":\"" + e.command + "\"}";
    }
    return json + "]";
}

void WebGame::contextLost() {
    if (contextLost_) return;
    contextLost_ = true;
    std::cout << "makeover: the page lost its WebGL context; the game waits for it" << std::endl;
}

void WebGame::contextRestored() {
    if (!contextLost_) return;
    // The textures, buffers and program of the old context are gone with it: a new
    // renderer uploads every picture again as the frame asks for it.
    renderer_.reset();
    renderer_ = std::make_unique<WebRenderer>(engine_->assets(), engine_->director().designSize());
    contextLost_ = false;
    std::cout << "makeover: the WebGL context is back" << std::endl;
    loop_->restartClock(seconds());
}

// The ending goes to a stream of its own, so recording_ stays open for later inputs and this can
// be asked for repeatedly.
std::string WebGame::recording() {
    std::ostringstream ending;
    eng::Director& director = engine_->director();
    recorder_->writeEnding(ending, director.frames(), automation::sceneClass(director.runningScene()),
                           store_.all());
    return recording_.str() + ending.str();
}

std::string WebGame::stateJson() {
    return automation::stateJson(*engine_);
}

// Redraws the last list without stepping the game. A chosen size lasts until the next running
// frame, whose fitCanvas() sees the mismatch and restores the page's.
bool WebGame::drawAt(int width, int height) {
    if (contextLost_) return false;
    if (width <= 0 || height <= 0) {
        // Zeroed so that fitCanvas() finds a difference and sets the element's size again.
        width_ = height_ = 0;
        fitCanvas();
        return renderer_->render(list_, width_, height_);
    }
    emscripten_set_canvas_element_size(kCanvas, width, height);
    width_ = width;
    height_ = height;
    return renderer_->render(list_, width, height);
}

} // namespace web
