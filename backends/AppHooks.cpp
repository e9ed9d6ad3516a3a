#include "backends/AppHooks.h"

#include "app/AppDelegate.h"
#include "app/PlayerSettings.h"
#include "app/StoreLinks.h"

AppHooks gameHooks(const std::string& assetsDir) {
    AppHooks hooks;
    hooks.launch = [assetsDir] {
        app::setStoreLinks(app::StoreLinks::load(assetsDir));
        app::startApplication().applicationDidFinishLaunching();
    };
    hooks.background = [] {
        if (AppDelegate* a = app::application()) a->applicationDidEnterBackground();
    };
    hooks.foreground = [] {
        if (AppDelegate* a = app::application()) a->applicationWillEnterForeground();
    };
    hooks.release = [] { app::releaseApplication(); };
    hooks.toggleSound = [] {
        if (app::application()) app::toggleAllSound();
    };
    return hooks;
}
