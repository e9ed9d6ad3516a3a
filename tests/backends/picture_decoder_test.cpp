// Pictures decode through the engine's one reader (TextureCache and the native decoder)
// to the same pixels an independent reader finds in the same files.

#include "backends/native/NativePictureDecoder.h"
#include "engine/Assets.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <jpeglib.h>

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

// A JPEG written by libjpeg itself, from `components` bytes a pixel in `in` space,
// stored as `stored` (CMYK and YCCK come with Adobe's marker unless told otherwise).
std::vector<std::uint8_t> libjpegFile(int w, int h, const std::vector<std::uint8_t>& pixels, J_COLOR_SPACE in,
                                      int components, J_COLOR_SPACE stored, bool adobe, int jfifMajor = 1) {
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &data, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = components;
    c.in_color_space = in;
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, stored);
    jpeg_set_quality(&c, 100, TRUE);
    c.write_Adobe_marker = adobe;
    c.JFIF_major_version = static_cast<UINT8>(jfifMajor);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < h; ++y) {
        auto* row = const_cast<JSAMPLE*>(pixels.data() + static_cast<std::size_t>(y) * w * components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<std::uint8_t> out(data, data + size);
    jpeg_destroy_compress(&c);
    std::free(data);
    return out;
}

void writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What viewers decode: print-ready CMYK (as Adobe's programs store it, inverted, or
// plain), YCCK, and a JFIF header of a revision libjpeg does not know. Each is taken,
// in its colours, with nothing to tell.
TEST_F(PictureDecoding, CmykAndUnknownJfifRevisionsDecodeInTheirColours) {
    constexpr int w = 32, h = 16;
    // Four bands of inks: red, green, blue and a grey, each (c, m, y, k) out of 255.
    const std::uint8_t bands[4][4] = {{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 128}};
    const std::uint8_t rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {127, 127, 127}};
    auto inks = [&](bool inverted) {
        std::vector<std::uint8_t> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int i = 0; i < 4; ++i) px.push_back(inverted ? 255 - bands[x / 8][i] : bands[x / 8][i]);
        return px;
    };
    std::vector<std::uint8_t> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) colours.insert(colours.end(), rgb[x / 8], rgb[x / 8] + 3);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    } cases[] = {
        {"adobe_cmyk.jpg", libjpegFile(w, h, inks(true), JCS_CMYK, 4, JCS_CMYK, true)},
        {"plain_cmyk.jpg", libjpegFile(w, h, inks(false), JCS_CMYK, 4, JCS_CMYK, false)},
        {"ycck.jpg", libjpegFile(w, h, inks(true), JCS_CMYK, 4, JCS_YCCK, true)},
        {"jfif_3.jpg", libjpegFile(w, h, colours, JCS_RGB, 3, JCS_YCbCr, false, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir_ / c.name, c.file);
        testing::internal::CaptureStderr();
        eng::Bitmap got;
        const bool ok = textures_->decode(c.name, got);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ok) << said;
        EXPECT_EQ(said, "");
        ASSERT_EQ(got.width, w);
        ASSERT_EQ(got.height, h);
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 1; x < w; x += 8) { // inside each band, away from its edges
                const std::uint8_t* p = &got.rgba[(static_cast<std::size_t>(y) * w + x + 2) * 4];
                for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(int(p[i]) - int(rgb[x / 8][i])));
                EXPECT_EQ(p[3], 255);
            }
        EXPECT_LE(worst, 6);
    }
    EXPECT_TRUE(assets_->problems().empty());
}

// Damage libjpeg works around (here a bad Huffman code in the scan) decodes, and is told
// once: the picture may show a smudge.
TEST_F(PictureDecoding, DamagedJpegDataDecodesAndIsToldOnce) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 64 * 32; ++i) px.insert(px.end(), {std::uint8_t(i * 7), std::uint8_t(i / 9), 90});
    std::vector<std::uint8_t> file = libjpegFile(64, 32, px, JCS_RGB, 3, JCS_YCbCr, false);
    // Twenty-four 1 bits (stuffed, as a scan writes 0xFF) are no Huffman code at all.
    std::size_t scan = 0;
    for (std::size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) scan = i;
    ASSERT_GT(scan, 0u);
    const std::size_t at = scan + 2 + (file[scan + 2] << 8 | file[scan + 3]) + 20;
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00});
    writeFile(dir_ / "smudged.jpg", file);
    testing::internal::CaptureStderr();
    eng::Bitmap first, again;
    EXPECT_TRUE(textures_->decode("smudged.jpg", first));
    EXPECT_TRUE(textures_->decode("smudged.jpg", again));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first.width, 64);
    EXPECT_EQ(first.rgba, again.rgba);
    EXPECT_EQ(said.rfind("makeover: damaged picture smudged.jpg: Corrupt JPEG data", 0), 0u) << said;
    EXPECT_NE(said.find("; showing what decodes\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace
