#pragma once

// A test's own pack: a fresh folder it writes pictures into, and an engine (the native
// readers, the game's design size) that reads its pictures from there. The renderer
// tests also share one picture: an overlay that shows only in its middle.

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// An engine as the tests make one: the native readers, the game's design size, and
// its pictures read from `assets`.
inline std::unique_ptr<eng::Engine> engineOver(const std::filesystem::path& assets) {
    eng::EngineConfig config;
    native::addNativeReaders(config.services);
    config.designSize = app::kDesignSize;
    config.assetsDir = assets.string();
    return std::make_unique<eng::Engine>(config);
}

class OwnPack {
  public:
    explicit OwnPack(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a folder for " << prefix;
        dir_ = pattern;
        engine_ = engineOver(dir_);
    }
    ~OwnPack() {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    OwnPack(const OwnPack&) = delete;
    OwnPack& operator=(const OwnPack&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    eng::Engine& engine() { return *engine_; }
    // A PNG of w x h RGBA pixels, rows top first.
    void write(const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba) const {
        EXPECT_TRUE(stbi_write_png((dir_ / name).c_str(), w, h, 4, rgba.data(), w * 4)) << name;
    }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
};

// 40 x 30, showing only in 12..27 x 9..20, in changing colours and opacities (its
// transparent pixels keep colours of their own): trimmed to an 18 x 14 box.
inline std::vector<std::uint8_t> overlayPixels() {
    std::vector<std::uint8_t> overlay;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = x >= 12 && x < 28 && y >= 9 && y < 21;
            overlay.insert(overlay.end(), {static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 8),
                                           static_cast<std::uint8_t>(200 - x),
                                           static_cast<std::uint8_t>(in ? 90 + (x * 7 + y * 5) % 166 : 0)});
        }
    return overlay;
}

} // namespace testsupport
