// makeover --check-pack on the generated pack, clean and with one file damaged a row:
// each damage gives exactly one problem line, naming the file and what it breaks.

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The status of -1 stands until a run fills it in. As the problems are a set, identical lines
// count once.
struct Check {
    int status = -1;
    std::set<std::string> problems; // every line but the summary
    std::string output;
};

// The extra text is joined to the command line as it is, so it must bring its own leading space.
Check check(const fs::path& pack, const std::string& extra = "") {
    testsupport::CommandResult r =
        testsupport::runCommand(std::string(MAKEOVER_BINARY) + " --check-pack " + pack.string() + extra);
    Check c;
    c.status = r.status;
    c.output = r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("makeover: ", 0) != 0) c.problems.insert(line);
    return c;
}

struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // Pixels lie row by row, four bytes each, with no padding. In a picture 120 wide, (3, 2)
    // starts at byte (2 * 120 + 3) * 4 = 972. The point must lie inside the picture.
    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Pixels load(const fs::path& file) {
    Pixels p;
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds. If decoding fails, the pixel list
    // stays empty.
    std::uint8_t* data = stbi_load(file.c_str(), &p.w, &p.h, &channels, 4);
    if (data) p.rgba.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
    return p;
}

void save(const fs::path& file, Pixels& p) {
    // The last argument is the length of a row in bytes, which matches the unpadded layout of
    // Pixels.
    stbi_write_png(file.c_str(), p.w, p.h, 4, p.rgba.data(), p.w * 4);
}

// Clears to see-through every pixel in the box (picture pixels, from the top left).
void clear(const fs::path& file, int x0, int y0, int x1, int y1) {
    // The far edges x1 and y1 are not included, and the box is cut to the picture, so 0, 0, 4096,
    // 4096 clears a smaller picture whole. Colours stay; alpha alone goes to 0.
    Pixels p = load(file);
    for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x) p.at(x, y)[3] = 0;
    save(file, p);
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// 16-bit mono WAV data at 22050 Hz: `sample(i)` from -1 to 1.
void writeWav(const fs::path& file, int samples, const std::function<double(int)>& sample) {
    // Writes a number lowest byte first, as WAV wants it: 22050 is 0x5622 and becomes the bytes 22
    // 56.
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    std::string data;
    for (int i = 0; i < samples; ++i) {
        const double v = std::clamp(sample(i), -1.0, 1.0);
        // The step through the signed type keeps the bit pattern of negative samples: -1 becomes
        // -32767, or 0x8001, written as 01 80.
        data += le(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))), 2);
    }
    // The first size counts what follows it, 36 header bytes plus the data. The rate of 44100 is
    // bytes per second, two for each of the 22050 samples. 11025 samples make half a second.
    write(file, "RIFF" + le(36 + data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                    le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(data.size(), 4) + data);
}

double tone(int i, double amplitude) {
    // The divisor must stay equal to the rate in writeWav() or the pitch shifts. The RMS level of
    // a sine is its amplitude over the root of 2: 0.9 gives about -4 dB of full scale and 0.005
    // about -49 dB, on either side of the median near -17.
    return amplitude * std::sin(2 * M_PI * 440 * i / 22050.0);
}

class PackChecker : public testing::Test {
  protected:
    void SetUp() override {
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of table tests contain a slash, as in "TellsTheOneProblem/MissingPicture", which
        // would otherwise make a nested folder.
        std::replace(test.begin(), test.end(), '/', '-');
        // Process id and test name together give each test its own copy, so damage does not reach
        // the source pack or a test running alongside.
        pack_ = fs::temp_directory_path() / ("makeover-pack-" + std::to_string(getpid()) + "-" + test);
        fs::remove_all(pack_);
        fs::copy(MAKEOVER_ASSETS_DIR, pack_, fs::copy_options::recursive);
    }
    void TearDown() override {
        // After a failure the damaged copy stays on disk to be looked at.
        if (!HasFailure()) fs::remove_all(pack_);
    }
    fs::path pack_;
};

TEST_F(PackChecker, GeneratedPackPassesClean) {
    Check c = check(pack_);
    EXPECT_EQ(c.status, 0) << c.output;
    EXPECT_TRUE(c.problems.empty()) << c.output;
    EXPECT_NE(c.output.find(": no problems; checked "), std::string::npos) << c.output;
}

// One row of the table: a change to a fresh copy of the pack and the pieces of text its problem
// line must contain. Pieces leave out parts that may vary, such as decoder messages and measured
// numbers.
struct Damage {
    const char* name;
    std::function<void(const fs::path& pack)> damage;
    // What the one new problem line says, in order.
    std::vector<std::string> says;
};

const Damage kDamages[] = {
    {"MissingPicture",
     [](const fs::path& p) { fs::remove(p / "sh_btn_play.png"); },
     {"sh_btn_play.png: missing: the game shows nothing in its place (in Scene_Home)"}},
    {"MisnamedPicture",
     [](const fs::path& p) { fs::rename(p / "c_coin.png", p / "c_coin.PNG"); },
     // The missing file and the extra one that is most likely it, told as one.
     {"c_coin.png: missing, but the pack has c_coin.PNG: name it c_coin.png"}},
    {"ExtraFile",
     [](const fs::path& p) { write(p / "miniGames" / "notes.txt", "todo"); },
     {"miniGames/notes.txt: not a file the game reads"}},
    {"NotAPicture",
     [](const fs::path& p) { write(p / "sh_gift.png", "GIF89a\x01\x00\x01\x00"); },
     {"sh_gift.png: not a picture the game can show (", "save it as PNG or JPEG"}},
    {"CorruptPixelData",
     // Whole chunks, broken data: only decoding tells.
     [](const fs::path& p) {
         std::ifstream in(p / "sh_gift.png", std::ios::binary);
         std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         const std::size_t at = bytes.find("IDAT");
         // Skips the four letters of the chunk's name and the first four bytes of its data.
         // Replacing 64 bytes with 64 keeps the file's length and the chunk's stated length as
         // they were.
         bytes.replace(at + 8, 64, std::string(64, '\xff'));
         write(p / "sh_gift.png", bytes);
     },
     {"sh_gift.png: cannot be decoded (", "): it shows nothing"}},
    {"TooLargePicture",
     [](const fs::path& p) {
         // Only the width is excessive; at two rows the picture takes just 40000 bytes of memory.
         Pixels big{5000, 2, std::vector<std::uint8_t>(5000 * 2 * 4, 255)};
         save(p / "sh_gift.png", big);
     },
     {"sh_gift.png: not a picture the game can show (5000 x 2 pixels, above the "}},
    {"WrongSize",
     [](const fs::path& p) {
         Pixels small{120, 100, std::vector<std::uint8_t>(120 * 100 * 4, 255)};
         save(p / "sspa_soap.png", small);
     },
     {"sspa_soap.png: is 120 x 100, the manifest says 150 x 100: ", "Scene_Spa move"}},
    {"SeeThroughWorkingEnd",
     // The open tweezer's jaws: drawn at the finger + (0, 70), working at + (0, 100).
     [](const fs::path& p) { clear(p / "sspa_tweezer_open.png", 60, 70, 100, 110); },
     {"sspa_tweezer_open.png: the working end at (80, 90) is see-through: the spa's step of plucking the "
      "stray hairs"}},
    {"SeeThroughButtonCentre",
     [](const fs::path& p) { clear(p / "e_btn_yes.png", 0, 0, 4096, 4096); },
     {"e_btn_yes.png: the button's centre at (", ") is see-through: the button of Scene_Home"}},
    {"FishBoxPastTheFish",
     // Fish 2's box is 30..280 across: the fish now ends halfway.
     [](const fs::path& p) { clear(p / "miniGames" / "mg_fish_2.png", 150, 0, 300, 210); },
     {"miniGames/mg_fish_2.png: the hit box (30, 50)-(280, 180) reaches past the drawing (see-through "
      "pixels: ",
      " on the right): the fish game ends on touches where no fish is drawn"}},
    {"RefusedFont",
     [](const fs::path& p) { write(p / "f_MarkerFelt.ttf", std::string(4000, 'x')); },
     {"f_MarkerFelt.ttf: the text renderer refuses this font (", "DejaVu Sans"}},
    {"UndecodableSound",
     [](const fs::path& p) { write(p / "m_coin.mp3", std::string(5000, '\x5a')); },
     {"m_coin.mp3: the mixer cannot decode it (", "it plays as silence"}},
    {"UndecodableMusic",
     [](const fs::path& p) { write(p / "m_bg.mp3", "ID3 and then nothing"); },
     {"m_bg.mp3: the mixer cannot decode it ("}},
    {"ClippingSound",
     // At the pack's level, with a burst at full scale in the middle.
     [](const fs::path& p) {
         // Samples 5001 to 5199 switch between the two extremes every 20 samples. That is under 2%
         // of the sound, so the burst is short while the rest keeps an ordinary level.
         writeWav(p / "m_coin.mp3", 11025,
                  [](int i) { return i > 5000 && i < 5200 ? (i % 40 < 20 ? 1.0 : -1.0) : tone(i, 0.17); });
     },
     {"m_coin.mp3: clips: ", " of samples at full scale"}},
    {"QuietSound",
     [](const fs::path& p) { writeWav(p / "m_coin.mp3", 11025, [](int i) { return tone(i, 0.005); }); },
     {"m_coin.mp3: is -", " dB quieter than the pack's effects (median -17."}},
    {"LoudSound",
     [](const fs::path& p) { writeWav(p / "m_pin.mp3", 11025, [](int i) { return tone(i, 0.9); }); },
     {"m_pin.mp3: is -", " dB louder than the pack's effects (median -17."}},
    {"UnreadableParticleFile",
     [](const fs::path& p) { write(p / "p_done.plist", "<plist><dict><key>"); },
     {"p_done.plist: cannot be read as a particle file (", "its emitter shows nothing"}},
    {"ParticleFileNamesAMissingPicture",
     [](const fs::path& p) {
         std::ifstream in(p / "miniGames" / "p_fish.plist");
         std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         const std::string from = "<string>p_soft.png</string>";
         // The text must be present in the file: replace() throws when the search finds nothing,
         // so a changed texture name shows up here. The new name is looked for beside the particle
         // file, in miniGames.
         text.replace(text.find(from), from.size(), "<string>p_bubble.png</string>");
         write(p / "miniGames" / "p_fish.plist", text);
     },
     {"miniGames/p_fish.plist: names the picture miniGames/p_bubble.png, which is not in the pack"}},
};

// GoogleTest finds this by the type's namespace, so it must stay in the same one as Damage.
// Failures then print the row's name instead of raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedPack : public PackChecker, public testing::WithParamInterface<Damage> {};

// The undamaged pack is checked once, by the first row to run in the process, and its lines are
// subtracted from each row's result. Rows therefore judge what their damage added.
TEST_P(DamagedPack, TellsTheOneProblem) {
    // What the pack says undamaged (nothing, once it is clean) is not this row's.
    static const Check before = check(MAKEOVER_ASSETS_DIR);
    GetParam().damage(pack_);
    const Check after = check(pack_);
    // The exit status is 0 for a pack without problems, 1 when problems were found and 2 when the
    // check could not be made.
    EXPECT_EQ(after.status, 1) << after.output;
    std::vector<std::string> added;
    for (const std::string& line : after.problems)
        if (!before.problems.count(line)) added.push_back(line);
    // Fatal, because the first added line is read below.
    ASSERT_EQ(added.size(), 1u) << after.output;
    std::size_t at = 0;
    for (const std::string& part : GetParam().says) {
        // Each search starts where the previous piece was found, so the pieces must be listed in
        // the order in which they appear in the line.
        at = added[0].find(part, at);
        ASSERT_NE(at, std::string::npos) << "'" << part << "' in\n" << added[0];
    }
    EXPECT_NE(after.output.find(" problem"), std::string::npos) << after.output;
}

INSTANTIATE_TEST_SUITE_P(OneFileEach, DamagedPack, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& row) {
                             // The name also becomes part of the temporary folder's name, and
                             // GoogleTest allows no spaces or dashes in it.
                             return std::string(row.param.name);
                         });

// The manifest can be named; a folder that is not one, or no manifest, cannot be checked.
TEST_F(PackChecker, ManifestNamedOrMissing) {
    // Moved out of the pack to a place beside it, so the check can succeed in finding it just
    // through the option.
    fs::rename(pack_ / "manifest.txt", pack_.string() + "-manifest.txt");
    Check named = check(pack_, " --manifest " + pack_.string() + "-manifest.txt");
    EXPECT_NE(named.output.find("against " + pack_.string() + "-manifest.txt"), std::string::npos)
        << named.output;
    Check none = check(pack_, " --manifest " + pack_.string() + "-nothing.txt");
    EXPECT_EQ(none.status, 2) << none.output;
    Check folder = check(pack_ / "nothing");
    EXPECT_EQ(folder.status, 2) << folder.output;
    EXPECT_NE(folder.output.find("is not a folder"), std::string::npos) << folder.output;
    // The manifest now lies outside the test's folder, where TearDown() would not remove it.
    fs::remove(pack_.string() + "-manifest.txt");
}

} // namespace
