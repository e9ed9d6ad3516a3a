/*
 * Finds changed files in the pack folder and swaps their new contents into the running engine.
 * Changes come either from inotify events, drained by poll(), or from rescan(), which compares a
 * fresh scan of times and sizes with the stamps kept from before. Both hand pack-relative names to
 * reload(), which picks a reader by file extension. Pictures and particle files are read and
 * checked in full before anything in use is touched, so a failed read leaves the old one in place.
 * The stamps are shared by both routes, so a file poll() has handled is not read again by the next
 * rescan().
 */
#include "backends/sdl/PackWatcher.h"

#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/WindowRenderer.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/PictureDecoder.h"
#include "engine/PictureInfo.h"
#include "engine/PlainFile.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <set>

namespace fs = std::filesystem;

namespace sdl {
namespace {

// Selects the reader in reload(); files of kind Other are stamped but otherwise ignored.
enum class Kind { Picture, Sound, Particles, Other };

Kind kindOf(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values; with the
    // case folded, "A.PNG" counts as a picture too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return Kind::Picture;
    if (ext == ".mp3" || ext == ".ogg" || ext == ".wav") return Kind::Sound;
    if (ext == ".plist") return Kind::Particles;
    return Kind::Other;
}

// IN_MOVED_TO catches programs that save to a temporary file and rename it over the old one;
// IN_CREATE serves only to notice new folders.
constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
constexpr std::size_t kMaxParticleBytes = 4u << 20;

} // namespace

PackWatcher::PackWatcher(eng::Engine& engine, WindowRenderer& renderer, SdlAudio& audio, std::string dir,
                         bool watch)
    : engine_(engine), renderer_(renderer), audio_(audio), dir_(std::move(dir)) {
    // Taken even without watching, as the baseline the first rescan() compares against.
    stamps_ = scan();
    if (!watch) return;
    // Non-blocking, so that the read loop in poll() ends once the queue is empty instead of
    // stalling the frame.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        std::cerr << "makeover: cannot watch " << dir_ << " (" << std::strerror(errno)
                  << "); F5 reads changed files again\n";
        return;
    }
    watchFolder(dir_);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->is_directory(ec)) watchFolder(it->path());
    std::cerr << "makeover: watching " << dir_
              << ": pictures, sounds and particle files written there show at once\n";
}

PackWatcher::~PackWatcher() {
    if (fd_ >= 0) close(fd_);
}

// An inotify watch covers one folder and not those below it, so each subfolder needs its own call.
void PackWatcher::watchFolder(const fs::path& folder) {
    const int wd = inotify_add_watch(fd_, folder.c_str(), kEvents);
    if (wd < 0) {
        std::cerr << "makeover: cannot watch " << folder.string() << " (" << std::strerror(errno) << ")\n";
        return;
    }
    std::error_code ec;
    std::string rel = fs::relative(folder, dir_, ec).generic_string();
    // The root is stored as an empty string, so its files join as "a.png" and not "./a.png",
    // matching the keys scan() makes.
    folders_[wd] = rel == "." ? "" : rel;
}

std::map<std::string, PackWatcher::Stamp> PackWatcher::scan() const {
    std::map<std::string, Stamp> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        Stamp s{it->last_write_time(ec), it->file_size(ec)};
        out[fs::relative(it->path(), dir_, ec).generic_string()] = s;
    }
    return out;
}

// Gathers the names from all pending events before reloading, so a file written several times
// since the last call is read once. Without a watch it returns at once.
void PackWatcher::poll() {
    if (fd_ < 0) return;
    std::set<std::string> changed;
    // Aligned because the events are read in place through a cast pointer.
    alignas(inotify_event) char buf[16384];
    for (;;) {
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            // Records vary in length: the name follows the fixed part, and len counts its padding
            // as well.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            auto folder = folders_.find(e->wd);
            // An event without a name concerns the watched folder itself, so there is no file to
            // read.
            if (folder == folders_.end() || e->len == 0) continue;
            const std::string name = (fs::path(folder->second) / e->name).generic_string();
            if (e->mask & IN_ISDIR) {
                // A folder made or moved in: watched too, its files read.
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) watchFolder(fs::path(dir_) / name);
                continue;
            }
            // A file made is read once it is written and closed.
            if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) changed.insert(name);
        }
    }
    for (const std::string& name : changed) reload(name);
}

void PackWatcher::rescan() {
    std::map<std::string, Stamp> now = scan();
    for (const auto& [name, stamp] : now) {
        auto it = stamps_.find(name);
        if (it == stamps_.end() || !(it->second == stamp)) reload(name);
    }
    // These stamps were taken before the reads above, so a file written again meanwhile still
    // differs at the next rescan. Files that have gone drop out, and count as new if they return.
    stamps_ = std::move(now);
}

void PackWatcher::reload(const std::string& name) {
    std::error_code ec;
    const fs::path path = fs::path(dir_) / name;
    // Stamped before the read is tried, so a file that fails is not tried again by rescan() until
    // it changes once more.
    if (auto size = fs::file_size(path, ec); !ec) stamps_[name] = {fs::last_write_time(path, ec), size};
    const Kind kind = kindOf(name);
    if (kind == Kind::Other) return;
    std::string why;
    bool ok = false;
    switch (kind) {
    case Kind::Picture:
        ok = reloadPicture(name, why);
        break;
    case Kind::Sound:
        ok = audio_.reload(engine_.assets().path(name), why);
        // The engine's own record of the sound is dropped only after the new one has loaded.
        if (ok) engine_.audio().forget(name);
        break;
    case Kind::Particles:
        ok = reloadParticles(name, why);
        break;
    case Kind::Other:
        break;
    }
    if (ok) {
        // Clears the remembered reason, so the same failure is reported again if it comes back
        // after a good read.
        failed_.erase(name);
        std::cerr << "makeover: read " << name << " again\n";
        return;
    }
    // Once a reason: an editor that writes a file twice over is not told twice.
    auto [it, fresh] = failed_.try_emplace(name, why);
    if (!fresh && it->second == why) return;
    it->second = why;
    std::cerr << "makeover: " << name << " changed but cannot be read (" << why << "); the old one stays\n";
}

// Decodes the picture only to prove that it can be; the pixels are thrown away, and both the
// texture cache and the renderer then forget the old picture under that name.
bool PackWatcher::reloadPicture(const std::string& name, std::string& why) {
    std::vector<std::uint8_t> bytes;
    eng::PictureInfo info;
    const eng::FileRead r =
        eng::readPlainFile(engine_.assets().path(name), eng::PictureInfo::kMaxFileBytes, bytes);
    if (!r.ok()) {
        why = r.why();
        return false;
    }
    if (!eng::PictureInfo::read(bytes, info, why)) return false;
    eng::Bitmap pixels;
    if (!engine_.services().pictures->decode(bytes, info, pixels, why)) return false;
    engine_.textures().forget(name);
    renderer_.forget(name);
    return true;
}

// Parses the file once and gives the result to each live emitter made from it. It succeeds even
// when no scene holds such an emitter.
bool PackWatcher::reloadParticles(const std::string& name, std::string& why) {
    std::vector<std::uint8_t> bytes;
    const eng::FileRead r = eng::readPlainFile(engine_.assets().path(name), kMaxParticleBytes, bytes);
    if (!r.ok()) {
        why = r.why();
        return false;
    }
    eng::ParticleConfig config;
    if (!eng::parseParticlePlist(*engine_.services().propertyLists, std::string(bytes.begin(), bytes.end()),
                                 config, why))
        return false;
    if (!config.texture.empty()) config.texture = eng::particleTexturePath(name, config.texture);
    // Every emitter of the file in the scenes the director holds, the paused ones too.
    std::function<void(eng::Node&)> visit = [&](eng::Node& node) {
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(&node); p && p->file() == name) p->setConfig(config);
        for (const auto& child : node.children()) visit(*child);
    };
    // Walks the whole stack of scenes and not just the top one, so a paused scene does not resume
    // with the old settings.
    for (eng::Scene* scene : engine_.director().stack()) visit(*scene);
    return true;
}

} // namespace sdl
