#pragma once

#include <string>
#include <vector>

namespace eng {

class NativeBridge;
class UrlOpener;

// The game's road to the world outside: platform commands, web addresses and native
// calls, each recorded in order so headless runs can show what was asked.
class Platform {
  public:
    Platform(UrlOpener* opener, NativeBridge* bridge) : opener_(opener), bridge_(bridge) {}
    void noteCommand(const std::string& command) { commands_.push_back(command); }
    void openUrl(const std::string& url);
    // Calls a static void method of a native class; false when the platform has none.
    bool callNative(const std::string& className, const std::string& method, const std::string& signature);

    const std::vector<std::string>& commands() const { return commands_; }
    const std::vector<std::string>& urls() const { return urls_; }
    const std::vector<std::string>& nativeCalls() const { return nativeCalls_; }

  private:
    UrlOpener* opener_;
    NativeBridge* bridge_;
    std::vector<std::string> commands_;
    std::vector<std::string> urls_;
    std::vector<std::string> nativeCalls_;
};

} // namespace eng
