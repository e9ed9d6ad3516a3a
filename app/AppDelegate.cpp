#include "app/AppDelegate.h"

#include "app/PlayerSettings.h"
#include "app/SceneFactory.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "scenes/front/Scene_Splash.h"

namespace {
std::unique_ptr<AppDelegate> theApp;
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Engine::get().director();
    // The engine draws no frame statistics on screen: they are off as the launch wants.
    // Stretch-to-fill: the design area (app::kDesignSize, given to the engine as it is
    // made) covers the whole frame.
    director.setAnimationInterval(1.0 / 60);
    // The player's switches hold from the first sound.
    app::applySoundSettings();
    // The music tracks are read whole once before they stream: here, before the first
    // frame, rather than in the frame the home scene starts one.
    for (const char* track : {"m_bg.mp3", "miniGames/mg_bg.mp3"}) eng::Engine::get().audio().prepare(track);
    director.runWithScene(Scene_Splash::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Engine::get().director().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Engine::get().director().startAnimation();
}

namespace app {

AppDelegate& startApplication() {
    theApp = std::make_unique<AppDelegate>();
    return *theApp;
}

AppDelegate* application() {
    return theApp.get();
}

void releaseApplication() {
    theApp.reset();
}

} // namespace app
