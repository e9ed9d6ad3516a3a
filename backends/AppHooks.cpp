/*
 * Connects the hooks a backend calls to the game's application object and the engine's audio. The
 * application and engine are looked up when a hook runs, so going away, coming back or toggling
 * sound does nothing for one that does not exist.
 */
#include "backends/AppHooks.h"

#include "app/AppDelegate.h"
#include "app/PlayerSettings.h"
#include "app/StoreLinks.h"
#include "engine/Audio.h"
#include "engine/Engine.h"

AppHooks gameHooks(const std::string& assetsDir) {
    AppHooks hooks;
    hooks.launch = [assetsDir] {
        app::setStoreLinks(app::StoreLinks::load(assetsDir));
        app::startApplication().applicationDidFinishLaunching();
    };
    // Every backend goes through here: sound follows the engine's away policy (Audio).
    hooks.background = [] {
        if (AppDelegate* a = app::application()) a->applicationDidEnterBackground();
        if (eng::Engine* e = eng::Engine::current()) e->audio().setAway(true);
    };
    hooks.foreground = [] {
        // Mirrors background: audio returns first, then the application is told.
        if (eng::Engine* e = eng::Engine::current()) e->audio().setAway(false);
        if (AppDelegate* a = app::application()) a->applicationWillEnterForeground();
    };
    hooks.release = [] { app::releaseApplication(); };
    hooks.designSize = app::kDesignSize;
    hooks.toggleSound = [] {
        if (app::application()) app::toggleAllSound();
    };
    return hooks;
}
