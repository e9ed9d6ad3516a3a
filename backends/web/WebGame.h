#pragma once

#include "backends/AppHooks.h"
#include "backends/web/DomPropertyList.h"
#include "backends/web/LocalStorageStore.h"
#include "backends/web/WebAudio.h"
#include "backends/web/WebBridge.h"
#include "backends/web/WebPictureDecoder.h"
#include "backends/web/WebPictureSaver.h"
#include "backends/web/WebUrlOpener.h"
#include "engine/DrawList.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace automation {
class SessionRecorder;
}

namespace eng {
class Engine;
class GameLoop;
} // namespace eng

namespace web {

class WebRenderer;

// The game in a browser page: a WebGL canvas that fills the page (the design area is
// stretched to fill it), fixed steps of 1/60 s from the page's animation frames,
// touch and mouse as the finger, Escape or the back gesture as the back key, the
// page hidden or shown as background and foreground.
class WebGame {
  public:
    WebGame(const std::string& assetsDir, std::uint32_t seed);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // False when the page gives no WebGL: the game cannot start.
    bool start();

    // What the page's event handlers hand over.
    void touch(int phase, float cssX, float cssY, int finger);
    void mouse(int phase, float cssX, float cssY);
    void back();
    void setHidden(bool hidden);
    // The browser took the canvas's WebGL away, or gave it back (every texture gone).
    void contextLost();
    void contextRestored();

    // For checks from outside the page.
    std::string stateJson();
    // Every input as it went in: frame and scenario command.
    std::string inputsJson() const;
    // The session as a scenario script, as the window's --record writes it, ending
    // with checks of the scene and stored keys now.
    std::string recording();
    void setPaused(bool paused) { paused_ = paused; }
    // Draws the frame on screen again into a width x height canvas; false while a
    // picture in it is still decoding. 0 x 0 gives the canvas back its page size.
    bool drawAt(int width, int height);

  private:
    static void frameThunk(void* self);
    void frame();
    void fitCanvas();

    std::string assetsDir_;
    AppHooks hooks_;
    LocalStorageStore store_;
    WebAudio audio_;
    WebUrlOpener opener_;
    WebBridge bridge_;
    WebPictureDecoder pictures_;
    DomPropertyListReader propertyLists_;
    WebPictureSaver pictureSaver_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::GameLoop> loop_;
    std::ostringstream recording_;
    std::unique_ptr<automation::SessionRecorder> recorder_;
    std::unique_ptr<WebRenderer> renderer_;
    eng::DrawList list_;
    int width_ = 0; // the canvas's drawing buffer, in pixels
    int height_ = 0;
    bool mouseDown_ = false;
    bool paused_ = false;
    bool hidden_ = false;
    bool firstFrameShown_ = false;
    bool contextLost_ = false;
    std::string sceneClass_; // the running scene's, and the game time it came at
    double sceneSince_ = 0;
};

} // namespace web
