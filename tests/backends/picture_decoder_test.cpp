// Pictures decode through the engine's one reader (TextureCache and the native decoder)
// to the same pixels an independent reader finds in the same files.

#include "backends/native/NativePictureDecoder.h"
#include "engine/Assets.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Reference {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Reference referenceRead(const fs::path& file) {
    Reference r;
    int comp = 0;
    std::uint8_t* data = stbi_load(file.c_str(), &r.width, &r.height, &comp, 4);
    if (data) r.rgba.assign(data, data + static_cast<std::size_t>(r.width) * r.height * 4);
    stbi_image_free(data);
    return r;
}

class PictureDecoding : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("picture_decoding_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // Gray, gray + alpha, RGB and RGBA PNGs and gray and colour JPEGs of one gradient.
        constexpr int w = 37, h = 23;
        std::vector<std::uint8_t> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px.insert(px.end(), {std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x * y),
                                     std::uint8_t(255 - x * 3)});
        for (int comp = 1; comp <= 4; ++comp) {
            std::vector<std::uint8_t> c;
            for (std::size_t i = 0; i < px.size(); i += 4) c.insert(c.end(), &px[i], &px[i] + comp);
            stbi_write_png((dir_ / ("c" + std::to_string(comp) + ".png")).c_str(), w, h, comp, c.data(),
                           w * comp);
            if (comp == 1 || comp == 3)
                stbi_write_jpg((dir_ / ("c" + std::to_string(comp) + ".jpg")).c_str(), w, h, comp, c.data(),
                               95);
        }
        for (const char* pack : {"sp_bg.jpg", "c_btn_collect.png", "sd_bg.jpg"})
            fs::copy_file(fs::path(MAKEOVER_ASSETS_DIR) / pack, dir_ / pack);
        assets_ = std::make_unique<eng::Assets>(dir_.string());
        textures_ = std::make_unique<eng::TextureCache>(*assets_, decoder_);
    }
    void TearDown() override {
        textures_.reset();
        assets_.reset();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    native::NativePictureDecoder decoder_;
    std::unique_ptr<eng::Assets> assets_;
    std::unique_ptr<eng::TextureCache> textures_;
};

TEST_F(PictureDecoding, MatchesAnIndependentReader) {
    // PNG is lossless: exact. JPEG decoders may round their transforms differently.
    const std::pair<const char*, int> cases[] = {
        {"c1.png", 0}, {"c2.png", 0}, {"c3.png", 0},    {"c4.png", 0},    {"c_btn_collect.png", 0},
        {"c1.jpg", 4}, {"c3.jpg", 4}, {"sp_bg.jpg", 4}, {"sd_bg.jpg", 4},
    };
    for (auto [name, tolerance] : cases) {
        SCOPED_TRACE(name);
        const Reference ref = referenceRead(dir_ / name);
        ASSERT_FALSE(ref.rgba.empty());
        eng::Bitmap got;
        ASSERT_TRUE(textures_->decode(name, got));
        EXPECT_EQ(textures_->size(name), (eng::Size{float(ref.width), float(ref.height)}));
        ASSERT_EQ(got.width, ref.width);
        ASSERT_EQ(got.height, ref.height);
        ASSERT_EQ(got.rgba.size(), ref.rgba.size());
        int worst = 0;
        double total = 0;
        for (std::size_t i = 0; i < ref.rgba.size(); ++i) {
            const int d = std::abs(int(got.rgba[i]) - int(ref.rgba[i]));
            worst = std::max(worst, d);
            total += d;
        }
        EXPECT_LE(worst, tolerance);
        EXPECT_LE(total / ref.rgba.size(), tolerance / 16.0);
    }
    EXPECT_TRUE(assets_->problems().empty());
}

} // namespace
