// The generated asset pack against its manifest (copied into the pack as manifest.txt):
// picture sizes decide every hit box, overlays must leave the girl visible around the part
// they draw, and particle, sound and font files must be in formats the engine reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "stb_image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPack = MAKEOVER_ASSETS_DIR;

struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

struct PictureLine {
    std::string name;
    int w = 0, h = 0;
    std::string shape;
    std::optional<Region> region;
};

struct Manifest {
    std::vector<PictureLine> pictures;
    std::vector<std::string> particles, fonts;
    std::map<std::string, std::string> sounds; // name -> kind
};

// A manifest line's words: "double quotes" keep spaces (also in key="a value"); # starts
// a comment.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                const size_t end = line.find('"', i + 1);
                word += line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
                i = end == std::string::npos ? line.size() : end + 1;
            } else {
                word += line[i++];
            }
        }
        out.push_back(word);
    }
    return out;
}

const Manifest& manifest() {
    static const Manifest m = [] {
        Manifest out;
        std::ifstream in(kPack / "manifest.txt");
        std::string line;
        while (std::getline(in, line)) {
            auto w = words(line);
            if (w.empty()) continue;
            if (w[0] == "picture") // what the picture shows (key=value) does not change its geometry
                while (w.size() > 6 && w.back().find('=') != std::string::npos) w.pop_back();
            if (w[0] == "picture" && w.size() >= 6) {
                PictureLine p{w[1], std::stoi(w[2]), std::stoi(w[3]), w[5], std::nullopt};
                if (w.size() == 10)
                    p.region = Region{std::stoi(w[6]), std::stoi(w[7]), std::stoi(w[8]), std::stoi(w[9])};
                out.pictures.push_back(p);
            } else if (w[0] == "particle" && w.size() >= 3) {
                out.particles.push_back(w[1]);
            } else if (w[0] == "font" && w.size() == 2) {
                out.fonts.push_back(w[1]);
            } else if (w[0] == "sound" && w.size() == 3) {
                out.sounds[w[1]] = w[2];
            }
        }
        return out;
    }();
    return m;
}

std::vector<unsigned char> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    int alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

Image load(const std::string& name) {
    Image img;
    int comp = 0;
    unsigned char* data = stbi_load((kPack / name).string().c_str(), &img.w, &img.h, &comp, 4);
    if (data) img.rgba.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
    stbi_image_free(data);
    return img;
}

uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(AssetPack, EveryPictureHasItsManifestSizeAndFormat) {
    ASSERT_FALSE(manifest().pictures.empty()) << "no manifest in " << kPack;
    for (const auto& p : manifest().pictures) {
        int w = 0, h = 0, comp = 0;
        ASSERT_TRUE(stbi_info((kPack / p.name).string().c_str(), &w, &h, &comp)) << p.name;
        EXPECT_EQ(w, p.w) << p.name;
        EXPECT_EQ(h, p.h) << p.name;
        // The engine decodes by content, but a JPEG under a .png name would lose the alpha.
        const auto head = readBytes(kPack / p.name);
        if (fs::path(p.name).extension() == ".jpg")
            EXPECT_TRUE(head.size() > 2 && head[0] == 0xFF && head[1] == 0xD8) << p.name;
        else
            EXPECT_TRUE(head.size() > 8 && std::memcmp(head.data(), "\x89PNG", 4) == 0 && comp == 4)
                << p.name;
    }
}

// Every hit box and every overlay's place on the girl comes from the pictures' sizes and
// regions, so they are pinned: what the pack draws may change, where it draws may not.
// After a deliberate change (real art of another size), check the scenes' touch areas
// and update the value this test prints.
TEST(AssetPack, PictureSizesAndRegionsStayAsTheScenesExpect) {
    std::vector<std::string> lines;
    for (const auto& p : manifest().pictures) {
        std::string l = p.name + " " + std::to_string(p.w) + " " + std::to_string(p.h);
        if (p.region)
            l += " " + std::to_string(p.region->x) + " " + std::to_string(p.region->y) + " " +
                 std::to_string(p.region->w) + " " + std::to_string(p.region->h);
        lines.push_back(l);
    }
    std::sort(lines.begin(), lines.end());
    uint32_t h = 2166136261u;
    for (const auto& l : lines)
        for (unsigned char c : l + "\n") h = (h ^ c) * 16777619u;
    EXPECT_EQ(lines.size(), 364u);
    EXPECT_EQ(h, 3536286558u) << "picture geometry changed: " << lines.size() << " pictures, fingerprint "
                              << h;
}

TEST(AssetPack, ScreenSizedPicturesCoverTheScreen) {
    // Backgrounds, girls, full-screen popups and the loading bar (100 % must reach across).
    const struct {
        const char* name;
        int w, h; // 0: any height
    } cases[] = {
        {"sh_bg.jpg", 640, 1096},      {"sp_bg.png", 640, 1096},      {"sl_bg.png", 640, 1096},
        {"sd_chr.png", 640, 1096},     {"sm_chr.png", 640, 1096},     {"sspa_chr.png", 640, 1096},
        {"sp_chr.png", 640, 1096},     {"sh_chr.png", 640, 1096},     {"sd_shoes_1.png", 640, 1096},
        {"c_complete.png", 640, 1096}, {"c_store_bg.png", 640, 1096}, {"e_overlay_black.png", 640, 1096},
        {"sl_bar.png", 640, 0},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0, comp = 0;
        ASSERT_TRUE(stbi_info((kPack / c.name).string().c_str(), &w, &h, &comp)) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        if (c.h) {
            EXPECT_EQ(h, c.h) << c.name;
        }
    }
}

TEST(AssetPack, ButtonsAndToolsAreFingerSizedAtTheirSceneScale) {
    const struct {
        const char* name;
        float scale;
    } cases[] = {
        {"miniGames/ms_btn_cross.png", 0.1f},
        {"miniGames/mg_Button_home.png", 0.4f},
        {"c_btn_next.png", 0.7f},
        {"sspa_tweezer_open.png", 0.6f},
        {"sh_btn_rate.png", 0.8f},
        {"c_btn_store_3.png", 1},
        {"c_coin_buy.png", 1},
        {"e_btn_yes.png", 1},
        {"sm_btn_1_1.png", 1},
        {"sp_btn_1_1.png", 1},
        {"sspa_soap.png", 1},
        {"sspa_cucember.png", 1},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0, comp = 0;
        ASSERT_TRUE(stbi_info((kPack / c.name).string().c_str(), &w, &h, &comp)) << c.name;
        EXPECT_GE(std::min(w, h) * c.scale, 84.f) << c.name;
    }
}

TEST(AssetPack, RegionPicturesAreTransparentOutsideAndDrawnInside) {
    for (const auto& p : manifest().pictures) {
        if (!p.region || fs::path(p.name).extension() != ".png") continue;
        const Image img = load(p.name);
        ASSERT_EQ(img.w, p.w) << p.name;
        const Region r = *p.region;
        long outside = 0, solid = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const bool in = x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
                if (!in && img.alpha(x, y) != 0) ++outside;
                if (in && img.alpha(x, y) >= 250) ++solid;
            }
        EXPECT_EQ(outside, 0) << p.name << ": drawn outside its region";
        EXPECT_GE(solid, static_cast<long>(r.w) * r.h * 15 / 100) << p.name << ": region nearly empty";
    }
}

TEST(AssetPack, GirlPartsLieOnTheirGirl) {
    // A part drawn beside the face would float over the background (the arms leave a
    // little gap along the body, hence 80 % rather than all of it).
    const struct {
        const char* part;
        const char* girl;
    } cases[] = {
        {"sd_chr_eyes_open.png", "sd_chr.png"}, {"sd_lips.png", "sd_chr.png"},
        {"sd_arms.png", "sd_chr.png"},          {"sm_eyes.png", "sm_chr.png"},
        {"sm_lens_1.png", "sm_chr.png"},        {"sm_blush_1.png", "sm_chr.png"},
        {"sm_eyebrow_1.png", "sm_chr.png"},     {"sm_eye_shade_1.png", "sm_chr.png"},
        {"sm_lips.png", "sm_chr.png"},          {"sspa_eyes_open.png", "sspa_chr.png"},
        {"sspa_lips.png", "sspa_chr.png"},      {"sp_eyes_open.png", "sp_chr.png"},
        {"sp_lips.png", "sp_chr.png"},
    };
    for (const auto& c : cases) {
        const Image part = load(c.part), girl = load(c.girl);
        ASSERT_TRUE(part.w == girl.w && part.h == girl.h && part.w > 0) << c.part;
        long drawn = 0, onGirl = 0;
        for (int y = 0; y < part.h; ++y)
            for (int x = 0; x < part.w; ++x)
                if (part.alpha(x, y) > 128) ++drawn, onGirl += girl.alpha(x, y) > 128;
        ASSERT_GT(drawn, 0) << c.part;
        EXPECT_GE(onGirl * 100, drawn * 80) << c.part << " is not on " << c.girl;
    }
}

TEST(AssetPack, SpaToolsHaveTheirWorkingEndWhereTheSceneTestsIt) {
    // Offsets from the picture's centre in design points (y up): the cotton bud is drawn
    // at touch + (0, 200) and tested at touch + (-60, 300); the pin's run puts the same
    // point on the spots; the dryer's air and the shower's spray come out where the scene
    // places their particles; the tweezer is drawn at + (0, 70) and tested at + (0, 100).
    const struct {
        const char* name;
        int dx, dy;
    } cases[] = {
        {"sspa_cotton_bud.png", -60, 100}, {"sspa_pimple_pin.png", -60, 100},
        {"sspa_dryer.png", -8, 108},       {"sspa_shower.png", -80, 63},
        {"sspa_tweezer_open.png", 0, 30},  {"sspa_tweezer_close.png", 0, 30},
    };
    for (const auto& c : cases) {
        const Image img = load(c.name);
        ASSERT_GT(img.w, 0) << c.name;
        const int x = img.w / 2 + c.dx, y = img.h / 2 - c.dy;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < img.w && y < img.h) << c.name;
        EXPECT_GE(img.alpha(x, y), 200) << c.name << ": nothing drawn at its working end";
    }
}

TEST(AssetPack, FishAndFoodAreDrawnInsideTheirHitBoxes) {
    // rectSize(sprite, dx, dy, dw, dh) of the fish game, applied to the unscaled picture:
    // what the player sees should be what collides.
    const struct {
        const char* name;
        int dx, dy, dw, dh;
    } cases[] = {
        {"miniGames/mg_fish_1.png", 40, 40, -60, -90}, {"miniGames/mg_fish_2.png", 30, 30, -50, -80},
        {"miniGames/mg_fish_3.png", 40, 40, -60, -90}, {"miniGames/mg_fish_4.png", 40, 40, -60, -90},
        {"miniGames/mg_food_1.png", 30, 30, -50, -80}, {"miniGames/mg_food_2.png", 30, 30, -50, -80},
        {"miniGames/mg_food_3.png", 30, 30, -50, -80}, {"miniGames/mg_fish.png", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Image img = load(c.name);
        ASSERT_GT(img.w, 0) << c.name;
        // The box in picture rows (y down): from the bottom edge up by dy, h + dh high.
        const int x0 = c.dx, x1 = img.w + c.dw + c.dx, y1 = img.h - c.dy, y0 = y1 - (img.h + c.dh);
        long outside = 0, inside = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                if (img.alpha(x, y) <= 128) continue;
                (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside)++;
            }
        EXPECT_EQ(outside, 0) << c.name << ": drawn outside its hit box";
        EXPECT_GE(inside * 2, static_cast<long>(x1 - x0) * (y1 - y0)) << c.name << ": hit box mostly empty";
    }
}

TEST(AssetPack, ParticleFilesArePropertyListsWithTheirTexture) {
    ASSERT_FALSE(manifest().particles.empty());
    const char* required[] = {"maxParticles",
                              "duration",
                              "emissionRate",
                              "particleLifespan",
                              "speed",
                              "angle",
                              "gravityx",
                              "gravityy",
                              "startColorRed",
                              "startColorAlpha",
                              "finishColorAlpha",
                              "startParticleSize",
                              "finishParticleSize",
                              "sourcePositionVariancex",
                              "sourcePositionVariancey",
                              "emitterType",
                              "blendFuncSource",
                              "blendFuncDestination",
                              "textureFileName"};
    for (const auto& name : manifest().particles) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kPack / name).string().c_str())) << name;
        const pugi::xml_node dict = doc.child("plist").child("dict");
        ASSERT_TRUE(dict) << name;
        std::map<std::string, pugi::xml_node> values;
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
            values[k.text().get()] = k.next_sibling();
        for (const char* key : required) EXPECT_TRUE(values.count(key)) << name << " lacks " << key;
        if (!values.count("textureFileName") || !values.count("maxParticles")) continue;
        EXPECT_EQ(values["emitterType"].text().as_int(-1), 0) << name;
        EXPECT_GT(values["maxParticles"].text().as_int(), 0) << name;
        EXPECT_GT(values["particleLifespan"].text().as_double(), 0) << name;
        EXPECT_GT(values["emissionRate"].text().as_double(), 0) << name;
        const fs::path texture = (kPack / name).parent_path() / values["textureFileName"].text().get();
        int w = 0, h = 0, comp = 0;
        EXPECT_TRUE(stbi_info(texture.string().c_str(), &w, &h, &comp)) << name << ": texture " << texture;
    }
}

// How long a sound file plays and how it is stored: WAV data or MP3 (when the build had lame).
struct SoundFile {
    std::string format; // "wav", "mp3" or what went wrong
    double seconds = 0;
    unsigned rate = 0;
    bool mono = false;
};

SoundFile waveFile(const std::vector<unsigned char>& b) {
    SoundFile f;
    if (std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " || le32(b, 4) != b.size() - 8)
        return {"a broken RIFF header"};
    if (le16(b, 20) != 1 || le16(b, 34) != 16 || std::string(b.begin() + 36, b.begin() + 40) != "data" ||
        le32(b, 40) != b.size() - 44)
        return {"not 16-bit PCM data"};
    f.format = "wav";
    f.rate = le32(b, 24);
    f.mono = le16(b, 22) == 1;
    f.seconds = (b.size() - 44) / 2.0 / std::max(1u, f.rate);
    return f;
}

// Walks the MPEG audio frames (layer III at the MPEG-2 rates the pack uses) after any ID3 tag.
SoundFile mp3File(const std::vector<unsigned char>& b) {
    size_t at = 0;
    if (b.size() > 10 && std::memcmp(b.data(), "ID3", 3) == 0)
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    static const unsigned kbps[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const unsigned rates[4] = {22050, 24000, 16000, 0};
    SoundFile f{"mp3"};
    long frames = 0;
    while (at + 4 <= b.size()) {
        const unsigned char* h = &b[at];
        const bool mpeg2LayerIII = h[0] == 0xFF && (h[1] & 0xFE) == 0xF2;
        if (!mpeg2LayerIII || kbps[h[2] >> 4] == 0 || rates[(h[2] >> 2) & 3] == 0) break;
        f.rate = rates[(h[2] >> 2) & 3];
        f.mono = (h[3] >> 6) == 3;
        at += 72000 * kbps[h[2] >> 4] / f.rate + ((h[2] >> 1) & 1);
        ++frames;
    }
    if (frames < 2 || at < b.size() - 128) return {"not a clean run of MPEG-2 layer III frames"};
    f.seconds = (frames - 1) * 576.0 / f.rate; // the first frame holds the encoder's notes
    return f;
}

TEST(AssetPack, SoundsAreMonoWavOrMp3AndMusicLoopsLong) {
    ASSERT_FALSE(manifest().sounds.empty());
    std::set<std::string> formats;
    for (const auto& [name, kind] : manifest().sounds) {
        const auto b = readBytes(kPack / name);
        ASSERT_GE(b.size(), 44u) << name;
        const SoundFile f = std::string(b.begin(), b.begin() + 4) == "RIFF" ? waveFile(b) : mp3File(b);
        ASSERT_TRUE(f.format == "wav" || f.format == "mp3") << name << ": " << f.format;
        formats.insert(f.format);
        EXPECT_EQ(f.rate, 22050u) << name;
        EXPECT_TRUE(f.mono) << name;
        if (kind == "music")
            EXPECT_GE(f.seconds, 30.0) << name << ": a background loop heard for minutes needs length";
        else
            EXPECT_TRUE(f.seconds > 0.03 && f.seconds < 2.1) << name << " lasts " << f.seconds << " s";
    }
    EXPECT_EQ(formats.size(), 1u) << "one pack, one sound format";
}

TEST(AssetPack, FontsAreOpenTypeOrTrueTypeByName) {
    ASSERT_FALSE(manifest().fonts.empty());
    for (const auto& name : manifest().fonts) {
        const auto b = readBytes(kPack / name);
        ASSERT_GE(b.size(), 4u) << name;
        const std::string tag(b.begin(), b.begin() + 4);
        if (fs::path(name).extension() == ".otf")
            EXPECT_EQ(tag, "OTTO") << name;
        else
            EXPECT_EQ(tag, std::string("\0\1\0\0", 4)) << name;
    }
}

} // namespace
