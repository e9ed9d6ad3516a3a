#pragma once

#include "engine/EventLog.h"

#include <string>
#include <vector>

namespace eng {

class NativeBridge;
class UrlOpener;

// The game's road to the world outside: platform commands, web addresses and native
// calls, each recorded in order so headless runs can show what was asked (whole after
// keepFullLogs(), else the latest of each).
class Platform {
  public:
    Platform(UrlOpener& opener, NativeBridge& bridge) : opener_(opener), bridge_(bridge) {}
    void noteCommand(const std::string& command) { commands_.push(command); }
    void openUrl(const std::string& url);
    // Calls a static void method of a native class; false when the platform has none.
    bool callNative(const std::string& className, const std::string& method, const std::string& signature);

    const std::vector<std::string>& commands() const { return commands_.items(); }
    const std::vector<std::string>& urls() const { return urls_.items(); }
    const std::vector<std::string>& nativeCalls() const { return nativeCalls_.items(); }
    void keepFullLogs() {
        commands_.keepAll();
        urls_.keepAll();
        nativeCalls_.keepAll();
    }

  private:
    UrlOpener& opener_;
    NativeBridge& bridge_;
    EventLog<std::string> commands_;
    EventLog<std::string> urls_;
    EventLog<std::string> nativeCalls_;
};

} // namespace eng
