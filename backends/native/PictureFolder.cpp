/*
 * Turns a draw list into a dated PNG in one folder and words the outcome for the player. A save
 * makes the folder, picks a free name, then draws and writes. The canvas is kept from one save to
 * the next.
 */
#include "backends/native/PictureFolder.h"

#include "backends/native/SoftwareCanvas.h"
#include "engine/Director.h"
#include "engine/Engine.h"

#include <cstdlib>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace headless {
namespace {

std::string dated() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "makeover-%Y-%m-%d-%H%M%S", &local);
    return buf;
}

// The path as the player knows it: ~ for the home folder.
std::string shown(const fs::path& path) {
    const char* home = std::getenv("HOME");
    std::string p = path.string();
    if (home && *home) {
        std::string h = fs::path(home).lexically_normal().string();
        if (!h.empty() && h.back() == '/') h.pop_back();
        // The slash after the home folder keeps a neighbour out: with HOME=/home/ana,
        // /home/ana/a.png becomes ~/a.png, while /home/anabel/a.png stays whole.
        if (!h.empty() && p.rfind(h + "/", 0) == 0) return "~" + p.substr(h.size());
    }
    return p;
}

} // namespace

PictureFolder::PictureFolder(fs::path folder) : folder_(std::move(folder)) {}

// Defined here because the header only declares SoftwareCanvas, and deleting canvas_ needs the
// whole type.
PictureFolder::~PictureFolder() = default;

fs::path PictureFolder::playersFolder() {
    fs::path base;
    // The XDG rule: a relative path is not a folder of the player's.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / "Pictures";
    else
        base = fs::current_path() / "Pictures";
    return base / "Makeover";
}

bool PictureFolder::save(const eng::DrawList& list, std::string& said) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec || !fs::is_directory(folder_, ec)) {
        said = "Could not make " + shown(folder_) + (ec ? ": " + ec.message() : "");
        return false;
    }
    const std::string stem = dated();
    fs::path file = folder_ / (stem + ".png");
    // exists() follows links and says no when the target is gone, so is_symlink() is asked too;
    // otherwise the write would go through the link.
    for (int n = 2; fs::exists(file, ec) || fs::is_symlink(file, ec); ++n)
        file = folder_ / (stem + "-" + std::to_string(n) + ".png");
    eng::Engine& engine = eng::Engine::get();
    // Made at the first save, since it needs the running engine's textures and design size.
    if (!canvas_)
        canvas_ = std::make_unique<eng::SoftwareCanvas>(engine.textures(), engine.director().designSize());
    canvas_->render(list);
    std::string error;
    if (!canvas_->writePng(file.string(), &error)) {
        said = "Could not save the picture: " + error;
        return false;
    }
    said = "Saved to " + shown(file);
    return true;
}

} // namespace headless
