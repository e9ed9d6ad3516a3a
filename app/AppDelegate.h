#pragma once

#include <memory>

// The application object the platform starts. The engine calls these three in
// this order of life: launch finished once the window exists, then background and
// foreground as the app leaves and comes back.
class AppDelegate {
  public:
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};

namespace app {
// The platform's start hook: makes the one application object, replacing an
// earlier one if there is one.
AppDelegate& startApplication();
AppDelegate* application();
void releaseApplication();
} // namespace app
