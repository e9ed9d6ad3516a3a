#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace sdl {

class SdlAudio;
class WindowRenderer;

// The pack folder watched while the window runs, for the artist replacing its files:
// a picture, sound or particle file written anew is read again and shown at the next
// frame, with no restart and nothing of the game's state lost (the scene plays on
// where it is). A replacement that cannot be read keeps the old one and says why once.
// With watching on (--watch) inotify tells each file as it is written and closed, or
// moved in; rescan() (F5 in the window) picks up every file changed since the last
// look. Pictures keep the size their nodes took; `makeover --check-pack` tells a
// picture of another size.
class PackWatcher {
  public:
    PackWatcher(eng::Engine& engine, WindowRenderer& renderer, SdlAudio& audio, std::string dir, bool watch);
    ~PackWatcher();
    PackWatcher(const PackWatcher&) = delete;
    PackWatcher& operator=(const PackWatcher&) = delete;

    // Reads again what inotify told of since the last call; cheap when nothing changed.
    void poll();
    // Reads again every file whose time or size changed since the last look.
    void rescan();

  private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    void watchFolder(const std::filesystem::path& folder);
    std::map<std::string, Stamp> scan() const;
    void reload(const std::string& name);
    bool reloadPicture(const std::string& name, std::string& why);
    bool reloadParticles(const std::string& name, std::string& why);

    eng::Engine& engine_;
    WindowRenderer& renderer_;
    SdlAudio& audio_;
    std::string dir_;
    int fd_ = -1;
    std::map<int, std::string> folders_; // inotify watch -> folder, relative to the pack
    std::map<std::string, Stamp> stamps_;
    std::map<std::string, std::string> failed_; // name -> the reason last told
};

} // namespace sdl
