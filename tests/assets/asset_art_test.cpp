// The pack through the generator's own code: pictures show words and symbols but never
// their file names (naming files is the caption overlay's job), the pack on disk is what
// painting gives again, and effects sit together in loudness with the music under them.

#include "Lettering.h"
#include "Manifest.h"
#include "Shapes.h"
#include "Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kPack = MAKEOVER_ASSETS_DIR;

std::vector<art::Entry> packManifest() {
    std::vector<art::Entry> entries;
    art::ManifestReader reader((kPack / "manifest.txt").string(), art::packVocabulary());
    EXPECT_TRUE(reader.read(entries));
    return entries;
}

art::Bytes readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetArt, PicturesCarryTheirWordsNotTheirFileNamesAndThePackIsWhatPaintingGives) {
    art::LabelFont font;
    ASSERT_TRUE(font.load(art::kWordsFont));
    // Words a player needs to read on these pictures.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"e_overlay.png", {"Leave the game?"}},
        {"e_btn_yes.png", {"Yes"}},
        {"e_btn_no.png", {"No"}},
        {"c_coin_1.png", {"50"}},
        {"c_coin_2.png", {"60"}},
        {"c_coin_3.png", {"80"}},
        {"c_coin_4.png", {"100"}},
        {"sdb_day_1.png", {"Day 1", "7000"}},
        {"sdb_day_2.png", {"Day 2", "150"}},
        {"sdb_day_7.png", {"Day 7", "400"}},
        {"sh_btn_play.png", {"PLAY"}},
        {"c_store_bg.png", {"Not enough coins?"}},
    };
    int pictures = 0, worded = 0;
    for (const art::Entry& e : packManifest()) {
        const auto* spec = std::get_if<art::PictureSpec>(&e.spec);
        if (!spec) continue;
        ++pictures;
        const art::Picture p = art::makePicture(*spec, font);
        const std::string stem = fs::path(spec->name).stem().string();
        for (const std::string& w : p.written) {
            EXPECT_EQ(w.find(stem), std::string::npos) << spec->name << " shows its own name";
            EXPECT_EQ(w.find('_'), std::string::npos) << spec->name << " shows a file-like name: " << w;
            EXPECT_EQ(w.find(".png"), std::string::npos) << spec->name << ": " << w;
        }
        worded += !p.written.empty();
        if (auto it = expected.find(spec->name); it != expected.end()) {
            std::vector<std::string> shown;
            for (const std::string& w : p.written) shown.push_back(w);
            for (const std::string& w : it->second)
                EXPECT_NE(std::find(shown.begin(), shown.end(), w), shown.end())
                    << spec->name << " lacks " << w;
        }
        if (!fs::exists(kPack.parent_path() / "art" / spec->name)) {
            EXPECT_TRUE(p.bytes == readBytes(kPack / spec->name))
                << spec->name << " differs from a fresh painting";
        }
    }
    EXPECT_GT(pictures, 300);
    EXPECT_GT(worded, 60) << "buttons and boards say what they do";
}

// The loudest tenth of a second (or the whole of a shorter sound), in dBFS: roughly what
// the ear takes for a short sound's level.
double loudestWindowDb(const std::vector<int16_t>& s) {
    const size_t window = std::min<size_t>(2205, s.size());
    double best = 0;
    for (size_t i = 0; i + 1 < std::max<size_t>(s.size(), 2); i += 441) {
        double sum = 0;
        const size_t end = std::min(s.size(), i + window);
        for (size_t k = i; k < end; ++k) sum += double(s[k]) * s[k];
        best = std::max(best, std::sqrt(sum / window) / 32767);
        if (end == s.size()) break;
    }
    return 20 * std::log10(best + 1e-12);
}

double averageDb(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return 20 * std::log10(std::sqrt(sum / std::max<size_t>(1, s.size())) / 32767 + 1e-12);
}

TEST(AssetArt, EffectsAreBalancedAndTheMusicSitsUnderThem) {
    std::map<std::string, double> level;
    std::vector<int16_t> music;
    for (const art::Entry& e : packManifest())
        if (const auto* s = std::get_if<art::SoundSpec>(&e.spec)) {
            const auto samples = art::synthesize(*s);
            if (s->kind == "music")
                music = samples;
            else
                level[s->name] = loudestWindowDb(samples);
        }
    ASSERT_FALSE(level.empty());
    std::vector<double> sorted;
    for (const auto& [name, db] : level) sorted.push_back(db);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (const auto& [name, db] : level) EXPECT_NEAR(db, median, 5.0) << name << " stands out";
    EXPECT_LT(std::fabs(level["m_wrong.mp3"] - level["m_click.mp3"]), 4.0) << "the buzz drowns the click";
    ASSERT_FALSE(music.empty());
    EXPECT_LT(averageDb(music), median - 3) << "the music covers the effects";
}

// The buzz of a purchase short of coins is heard as surely as the click before it:
// at the level of the pack's effects, not a step under them.
TEST(AssetArt, TheWrongSoundIsAsLoudAsTheOtherEffects) {
    std::vector<double> levels;
    double wrong = -100;
    for (const art::Entry& e : packManifest())
        if (const auto* s = std::get_if<art::SoundSpec>(&e.spec)) {
            if (s->kind == "music") continue;
            double db = loudestWindowDb(art::synthesize(*s));
            levels.push_back(db);
            if (s->name == "m_wrong.mp3") wrong = db;
        }
    std::sort(levels.begin(), levels.end());
    EXPECT_NEAR(wrong, levels[levels.size() / 2], 0.75)
        << "the median effect is " << levels[levels.size() / 2];
}

TEST(AssetArt, MusicLoopsForHalfAMinuteWithoutASeam) {
    for (const art::Entry& e : packManifest()) {
        const auto* s = std::get_if<art::SoundSpec>(&e.spec);
        if (!s || s->kind != "music") continue;
        const auto m = art::synthesize(*s);
        ASSERT_GE(m.size(), 30u * 22050) << s->name;
        // Played round, the step from the last sample to the first is no jump.
        int largest = 0;
        for (size_t i = 1; i < m.size(); ++i) largest = std::max(largest, std::abs(m[i] - m[i - 1]));
        EXPECT_LE(std::abs(m.front() - m.back()), largest) << s->name << " clicks where it loops";
        EXPECT_LT(largest, 20000) << s->name << " has a jump inside it";
    }
}

// The spa's tools work at a test point off the finger; the picture must show the
// tool's working end there, or a step starts (or pops, or plucks) where nothing of the
// tool is seen. Each row: the test point from the picture's centre in design points
// (y up: the finger less where the tool is drawn), and the way the tool points.
struct ToolTip {
    const char* picture;
    float x, y;
    float towardX, towardY;
};

const ToolTip kToolTips[] = {
    {"sspa_dryer.png", 0, 100, 0, 1},         // the nozzle
    {"sspa_pimple_pin.png", -60, 100, -5, 8}, // the needle
    {"sspa_cotton_bud.png", -60, 100, -5, 9}, // drawn 200 above the finger, working 300 above
    {"sspa_tweezer_open.png", 0, 30, 0, 1},   // drawn 70 above, the jaws 100 above
    {"sspa_tweezer_close.png", 0, 30, 0, 1},
};

TEST(AssetArt, SpaToolsShowTheirWorkingEndAtTheirTestPoints) {
    art::LabelFont font;
    ASSERT_TRUE(font.load(art::kWordsFont));
    std::map<std::string, art::PictureSpec> specs;
    for (const art::Entry& e : packManifest())
        if (const auto* spec = std::get_if<art::PictureSpec>(&e.spec)) specs[spec->name] = *spec;
    for (const ToolTip& t : kToolTips) {
        SCOPED_TRACE(t.picture);
        ASSERT_EQ(specs.count(t.picture), 1u);
        const art::PictureSpec& spec = specs.at(t.picture);
        std::vector<std::string> written;
        const art::Canvas cv = art::paintPicture(spec, font, written);
        // Picture pixels run down from the top left corner.
        const float cx = spec.w / 2.f, cy = spec.h / 2.f;
        const int px = static_cast<int>(std::floor(cx + t.x)), py = static_cast<int>(std::floor(cy - t.y));
        ASSERT_TRUE(px >= 0 && py >= 0 && px < spec.w && py < spec.h) << "the test point is off the picture";
        EXPECT_GT(cv.alphaAt(px, py), 0.5f) << "nothing of the tool at the test point";
        // Nothing of the tool reaches far beyond it the way the tool points.
        const float len = std::hypot(t.towardX, t.towardY);
        const float ux = t.towardX / len, uy = -t.towardY / len;
        float reach = -1e9f;
        for (int y = 0; y < spec.h; ++y)
            for (int x = 0; x < spec.w; ++x)
                if (cv.alphaAt(x, y) > 0.5f)
                    reach = std::max(reach, (x + 0.5f - px) * ux + (y + 0.5f - py) * uy);
        EXPECT_LE(reach, 40.f) << "the tool's end lies beyond its test point";
    }
}

} // namespace
