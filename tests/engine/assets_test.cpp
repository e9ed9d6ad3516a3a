// Broken or missing asset files are reported once, by name, and the game goes on.

#include "EngineFixture.h"
#include "support/PipeGuard.h"

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/FontFace.h"
#include "engine/FontTables.h"
#include "engine/Label.h"
#include "engine/MessageText.h"
#include "engine/ParticleSystem.h"
#include "engine/PictureInfo.h"
#include "engine/PlainFile.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

#include <stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

// The messages are part of what is tested, so most of the work here is to make a damaged file,
// load it and compare the captured text, repeated loads included.
class AssetProblems : public enginetest::EngineFixture {
  protected:
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before a test loads the file. Binary mode keeps them as given.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(assetsDir_ / name, std::ios::binary) << bytes;
    }
    // What the engine printed on stderr while fn ran.
    template <class F> std::string stderrOf(F fn) {
        // Swaps the buffer behind std::cerr, so it catches what goes through that stream and not
        // output written with C's stderr. An ASSERT inside fn returns from fn alone, so the old
        // buffer is still put back.
        std::ostringstream capture;
        auto* old = std::cerr.rdbuf(capture.rdbuf());
        fn();
        std::cerr.rdbuf(old);
        return capture.str();
    }
};

// Both names are asked for three times, so six loads must leave two lines. The broken picture
// comes first because it is created first in the loop.
TEST_F(AssetProblems, BrokenAndMissingPicturesAreEmptyAndReportedOnce) {
    write("bad.png", "not a picture at all");
    std::string log = stderrOf([&] {
        for (int i = 0; i < 3; ++i) {
            auto broken = eng::Sprite::create("bad.png");
            auto missing = eng::Sprite::create("gone.png");
            EXPECT_EQ(broken->contentSize(), (eng::Size{0, 0}));
            EXPECT_EQ(missing->contentSize(), (eng::Size{0, 0}));
            eng::DrawList list;
            broken->visit(list, eng::Affine{}, 1);
            EXPECT_TRUE(list.quads.empty());
        }
    });
    std::istringstream lines(log);
    std::string first, second, more;
    std::getline(lines, first);
    std::getline(lines, second);
    // Just the beginning is compared, leaving the decoder's reason at the end of the line open.
    EXPECT_EQ(first.rfind("makeover: broken picture bad.png: ", 0), 0u) << log;
    EXPECT_EQ(second, "makeover: missing picture gone.png: no such file in " + assetsDir_.string());
    EXPECT_FALSE(std::getline(lines, more)) << "reported more than once:\n" << log;
}

TEST_F(AssetProblems, UnreadableFontFallsBackAndTextStillShows) {
    // 64 bytes of value 1 are long enough for a font header but do not begin with a font
    // signature.
    write("f_bad.ttf", std::string(64, '\x01'));
    std::string log = stderrOf([&] {
        auto label = eng::Label::create("7000", "f_bad.ttf", 32);
        // A different text with the same font: the message must come once for the font, not once
        // for each label.
        auto again = eng::Label::create("150", "f_bad.ttf", 32);
        EXPECT_GT(label->contentSize().width, 0);
        eng::DrawList list;
        label->visit(list, eng::Affine{}, 1);
        ASSERT_EQ(list.quads.size(), 1u);
        ASSERT_NE(list.quads[0].bitmap, nullptr);
        EXPECT_GT(list.quads[0].bitmap->width, 0);
    });
    EXPECT_EQ(log,
              "makeover: unreadable font f_bad.ttf: not a TrueType or OpenType font; drawing its text with "
              "DejaVu Sans\n");
}

// The pack's own files, as the build makes them, damaged here.
std::string packFile(const std::string& name) {
    // Reading through istreambuf_iterator takes the bytes raw, without skipping white space. A
    // file that cannot be opened gives an empty string, which is recorded as a failure while the
    // caller goes on.
    std::ifstream in(std::string(MAKEOVER_ASSETS_DIR) + "/" + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << name << " is not in the pack";
    return bytes;
}

// Where a table starts, from the font's table directory.
std::size_t tableOffset(const std::string& font, const char* tag) {
    // Each byte goes through uint8_t first: where char is signed, a byte of 0x80 or more would
    // widen to a negative number and spoil the bits above it.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(font[at])) << 24 | std::uint32_t(std::uint8_t(font[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(font[at + 2])) << 8 | std::uint8_t(font[at + 3]);
    };
    const std::size_t tables = std::uint8_t(font[4]) << 8 | std::uint8_t(font[5]);
    // The directory follows a 12-byte header with 16 bytes a record: tag, checksum, offset,
    // length. Record 2 starts at byte 44, and its offset field at 52.
    for (std::size_t i = 0; i < tables; ++i)
        if (font.compare(12 + 16 * i, 4, tag) == 0) return u32(12 + 16 * i + 8);
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// The cuts fall at different depths. Half a file keeps the directory but loses the end of a table,
// 200 bytes end within the directory, and 7 bytes end within the 12-byte header.
TEST_F(AssetProblems, CutFontsFallBackWithOneMessageNamingThem) {
    const std::string ttf = packFile("f_MarkerFelt.ttf"), otf = packFile("f_DalelandsUncialCondensed.otf");
    struct Case {
        std::string name;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"f_MarkerFelt.ttf", ttf.substr(0, ttf.size() / 2), "table 'glyf' ends at byte "},
        {"f_DalelandsUncialCondensed.otf", otf.substr(0, otf.size() / 2), "table 'CFF ' ends at byte "},
        {"f_directory.ttf", ttf.substr(0, 200), "its table directory runs past the end of the file"},
        {"f_header.otf", otf.substr(0, 7), "shorter than a font's header"},
    };
    float fallbackWidth = 0;
    // A font that does not exist gives the fallback's width for this text. Equal widths below then
    // show that the cut fonts were replaced by the same fallback; the message of this load is
    // caught and dropped.
    stderrOf([&] { fallbackWidth = eng::Label::create("7000", "f_none.ttf", 32)->contentSize().width; });
    ASSERT_GT(fallbackWidth, 0);
    for (const Case& c : cases) {
        write(c.name, c.bytes);
        std::string log = stderrOf([&] {
            for (int i = 0; i < 2; ++i) {
                auto label = eng::Label::create("7000", c.name, 32);
                EXPECT_EQ(label->contentSize().width, fallbackWidth) << c.name;
                eng::DrawList list;
                label->visit(list, eng::Affine{}, 1);
                ASSERT_EQ(list.quads.size(), 1u) << c.name;
                EXPECT_GT(list.quads[0].bitmap->width, 0) << c.name;
            }
        });
        // Compared as a prefix, because two of the reasons go on with byte numbers that depend on
        // the pack's file. The checks after it cover the end of the line and that there is one
        // line for two labels.
        EXPECT_EQ(log.rfind("makeover: unreadable font " + c.name + ": " + c.why, 0), 0u) << log;
        EXPECT_NE(log.find("; drawing its text with DejaVu Sans\n"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST_F(AssetProblems, FontMetricsCannotBlowUpALabel) {
    // A whole font whose line is one unit tall: every glyph comes out 32 times too big.
    std::string font = packFile("f_MarkerFelt.ttf");
    const std::size_t hhea = tableOffset(font, "hhea");
    const char tiny[4] = {0, 1, 0, 0}; // ascent 1, descent 0
    // Ascent and descent are two bytes each, from byte 4 of 'hhea'. They are overwritten with the
    // same length, so the offsets of the other tables stay right.
    font.replace(hhea + 4, 4, tiny, 4);
    write("f_tall.ttf", font);
    std::string log = stderrOf([&] {
        auto label = eng::Label::create("7000 coins", "f_tall.ttf", 32);
        EXPECT_LE(label->contentSize().width, 4096);
        EXPECT_LE(label->contentSize().height, 4096);
        eng::DrawList list;
        label->visit(list, eng::Affine{}, 1);
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_LE(list.quads[0].bitmap->width, 4096);
        EXPECT_LE(list.quads[0].bitmap->height, 4096);
    });
    // The font is well formed and merely has odd metrics, so the label is kept within its limit
    // without a message.
    EXPECT_EQ(log, "");
}

TEST_F(AssetProblems, HostilePicturesAreRefusedWithOneMessageAndSizeZero) {
    const std::string png = packFile("c_btn_collect.png"), jpg = packFile("sp_bg.jpg");
    // 45 bytes of GIF whose screen is 19000 x 19000.
    std::string gif("GIF89a\x38\x4a\x38\x4a\x80\x00\x00", 13);
    // The lengths are spelled out because the data holds zero bytes, at which a string made from a
    // bare literal would end.
    gif += std::string("\xff\xff\xff\x00\x00\x00", 6) + std::string("\x2c\0\0\0\0\x01\0\x01\0\0", 10);
    gif += std::string("\x02\x02\x44\x01\x00\x3b", 6);
    gif.resize(45, '\0');
    // A PNG header that says 100000 x 100000, then an empty image.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    huge += std::string("\0\0\0\0", 4) + std::string("\0\0\0\0IDAT\0\0\0\0\0\0\0\0IEND\0\0\0\0", 24);
    std::string noise;
    // A generator with a fixed start gives the same noise on every run; unsigned overflow wraps by
    // definition. It takes bits 16 to 23 because the low bits of such a generator repeat quickly.
    // The first byte is 7 >> 16, which is 0.
    for (unsigned x = 7; noise.size() < 300; x = x * 1103515245u + 12345u) noise += char(x >> 16);
    struct Case {
        std::string name;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"gif.jpg", gif, "a GIF file, not PNG or JPEG"},
        {"huge.png", huge, "100000 x 100000 pixels, above the 4096 x 4096 limit"},
        {"cut.png", png.substr(0, png.size() / 2), "PNG chunk 'IDAT' runs past the end of the file"},
        {"cut.jpg", jpg.substr(0, jpg.size() / 2), "JPEG data ends before its end marker"},
        {"noise.png", noise, "not a PNG or JPEG file"},
    };
    ASSERT_EQ(gif.size(), 45u);
    for (const Case& c : cases) {
        write(c.name, c.bytes);
        std::string log = stderrOf([&] {
            // Two rounds of a sprite and a direct decode make four attempts on the same name, and
            // they must share one message.
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(eng::Sprite::create(c.name)->contentSize(), (eng::Size{0, 0})) << c.name;
                eng::Bitmap pixels;
                // Asks the texture cache directly as well: a refusal must be returned as false and
                // leave no pixels behind.
                EXPECT_FALSE(engine_->textures().decode(c.name, pixels)) << c.name;
                EXPECT_TRUE(pixels.rgba.empty()) << c.name;
            }
        });
        EXPECT_EQ(log, "makeover: broken picture " + c.name + ": " + c.why + "\n");
    }
}

// What each loader says about a file that is not a plain file, or is too large: one
// line naming the file and what it is, never "no such file", and never a wait (a
// named pipe opened for reading would block until someone writes to it).
TEST_F(AssetProblems, SpecialFilesAreNamedByKindOnceAndNeverBlock) {
    namespace fs = std::filesystem;
    // Holds the target of the link-to-pipe rows, so those rows test a link whose end is the pipe
    // and not the pipe itself.
    const fs::path outside = assetsDir_ / "elsewhere";
    fs::create_directories(outside);
    ASSERT_EQ(mkfifo((outside / "pipe").c_str(), 0600), 0);
    struct Loader {
        const char* what;
        const char* ext;
        std::size_t maxBytes;
        const char* bound;
        const char* more; // after the reason
        std::function<void(const std::string&)> load;
    };
    const Loader loaders[] = {
        {"picture", ".png", eng::PictureInfo::kMaxFileBytes, "128 MiB", "",
         [](const std::string& n) {
             EXPECT_EQ(eng::Sprite::create(n)->contentSize(), (eng::Size{0, 0}));
         }},
        {"font", ".ttf", eng::FontTables::kMaxFileBytes, "32 MiB", "; drawing its text with DejaVu Sans",
         [](const std::string& n) { EXPECT_GT(eng::Label::create("7000", n, 32)->contentSize().width, 0); }},
        {"particle file", ".plist", 8u << 20, "8 MiB", "",
         [](const std::string& n) { EXPECT_EQ(eng::ParticleSystem::create(n)->config().maxParticles, 0); }},
        {"sound", ".mp3", 64u << 20, "64 MiB", "",
         [](const std::string& n) { eng::Engine::get().audio().play(n, true); }},
    };
    struct Kind {
        const char* name;
        // The bound is passed in for the oversized file, whose length depends on the loader; the
        // other kinds ignore it.
        std::function<void(const fs::path&, std::size_t maxBytes)> make;
        std::string why; // empty: "is larger than" the loader's bound
    };
    const Kind kinds[] = {
        {"pipe", [](const fs::path& p, std::size_t) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "is not a plain file (a named pipe)"},
        {"link-to-pipe", [&](const fs::path& p, std::size_t) { fs::create_symlink(outside / "pipe", p); },
         "is not a plain file (a named pipe)"},
        {"folder", [](const fs::path& p, std::size_t) { fs::create_directories(p); }, "is a folder"},
        // Not /dev/zero: a reader that read it would fill the memory of the tests.
        {"link-to-device", [](const fs::path& p, std::size_t) { fs::create_symlink("/dev/null", p); },
         "is not a plain file (a character device)"},
        // Sparse: as large as it says, with nothing on the disk.
        {"oversized",
         [](const fs::path& p, std::size_t maxBytes) {
             // The file must exist before it can be resized. One byte above the bound is the
             // smallest size that has to be refused.
             std::ofstream(p).put('x');
             fs::resize_file(p, maxBytes + 1);
         },
         ""},
    };
    // Collects the paths before the pipes are made: the shared one in the other folder and one for
    // each of the four loaders, five in all. A new kind that makes its own pipe has to be added
    // here too.
    std::vector<std::string> pipes = {(outside / "pipe").string()};
    for (const Loader& l : loaders)
        for (const Kind& k : kinds)
            if (std::string(k.name) == "pipe")
                pipes.push_back((assetsDir_ / (k.name + std::string(l.ext))).string());
    testsupport::PipeGuard guard(pipes);
    for (const Loader& l : loaders) {
        for (const Kind& k : kinds) {
            const std::string name = k.name + std::string(l.ext);
            SCOPED_TRACE(name);
            k.make(assetsDir_ / name, l.maxBytes);
            const std::string why = k.why.empty() ? "is larger than " + std::string(l.bound) : k.why;
            const std::string log = stderrOf([&] {
                l.load(name);
                l.load(name);
            });
            // For the font and the pipe this reads: makeover: unreadable font pipe.ttf: is not a
            // plain file (a named pipe); drawing its text with DejaVu Sans. Two loads must give
            // that line once.
            EXPECT_EQ(log, "makeover: unreadable " + std::string(l.what) + " " + name + ": " + why + l.more +
                               "\n");
        }
    }
    EXPECT_FALSE(guard.fired()) << "a loader waited on a named pipe";
}

// The bound is inclusive: ten bytes pass with a bound of 10 and fail with 9. A link is followed to
// its file, and a path that goes through a plain file as if it were a folder counts as missing.
TEST(PlainFile, ReadsPlainFilesWithinTheirBound) {
    namespace fs = std::filesystem;
    // The process number keeps test processes that run at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("plain-file-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "ten", std::ios::binary) << "0123456789";
    fs::create_symlink(dir / "ten", dir / "link");
    struct Case {
        const char* name;
        std::size_t maxBytes;
        eng::FileRead::Status status;
        std::size_t bytes;
        const char* why;
    } cases[] = {
        {"ten", 10, eng::FileRead::Status::Ok, 10, ""},
        {"ten", 100, eng::FileRead::Status::Ok, 10, ""},
        {"link", 10, eng::FileRead::Status::Ok, 10, ""},
        {"ten", 9, eng::FileRead::Status::TooLarge, 0, "is larger than 9 bytes"},
        {"none", 10, eng::FileRead::Status::Missing, 0, "no such file"},
        {"ten/below", 10, eng::FileRead::Status::Missing, 0, "no such file"},
        {".", 10, eng::FileRead::Status::Folder, 0, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with three bytes in it, so the size check shows that a read replaces the old
        // contents and that a failed one leaves the vector empty.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        const eng::FileRead r = eng::readPlainFile((dir / c.name).string(), c.maxBytes, bytes);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(bytes.size(), c.bytes);
        EXPECT_EQ(r.why(), c.why);
        EXPECT_EQ(eng::checkPlainFile((dir / c.name).string(), c.maxBytes).status, c.status);
    }
    fs::remove_all(dir);
}

// Whole UTF-8 characters pass unchanged, while the bytes of a broken sequence are escaped one by
// one. A backslash is doubled, so that a name containing a backslash and an n cannot be mistaken
// for one containing a line break.
TEST(MessageText, ControlBytesAndBrokenUtf8AreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"sh_bg.jpg", "sh_bg.jpg"},
        {"two\nlines.png", "two\\nlines.png"},
        {"tab\there\r", "tab\\there\\r"},
        {"\x1b[2Jclear", "\\x1b[2Jclear"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x80"},
        {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},             // a terminal's CSI, as UTF-8
        {"cut \xe2\x82", "cut \\xe2\\x82"},           // a sequence cut short
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"}, // '/' in two bytes
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"latin1 \xe9t\xe9", "latin1 \\xe9t\\xe9"},
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(eng::printable(raw), shown) << shown;
}

TEST_F(AssetProblems, NamesWithControlBytesStayOnOneLine) {
    // The name has a real line break in it and the file exists, so this one is reported as broken
    // and the other two names as missing. Unescaped, its message would take two lines.
    write("two\nlines.png", "not a picture");
    const std::string log = stderrOf([&] {
        eng::Sprite::create("two\nlines.png");
        eng::Sprite::create("gone\x1b[2J.png");
        eng::ParticleSystem::create("bad\r.plist");
    });
    EXPECT_EQ(log, "makeover: broken picture two\\nlines.png: not a PNG or JPEG file\n"
                   "makeover: missing picture gone\\x1b[2J.png: no such file in " +
                       assetsDir_.string() +
                       "\n"
                       "makeover: missing particle file bad\\r.plist: no such file in " +
                       assetsDir_.string() + "\n");
}

// Big-endian bytes.
std::string be16(unsigned v) {
    // Keeps the low 16 bits, high byte first: 4097 is 0x1001 and becomes the bytes 0x10 and 0x01.
    // Higher bits are dropped without notice, so larger values need be32.
    return {char(v >> 8 & 255), char(v & 255)};
}
std::string be32(std::uint32_t v) {
    return be16(v >> 16) + be16(v & 0xffff);
}

// The length counts the data alone, not the type or the checksum. Four fixed letters fill the
// checksum's place, so the rows that must be taken would fail if PictureInfo began to verify it.
std::string pngChunk(const char* type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + "CRC!";
}
// The structure PictureInfo reads: signature, IHDR of the given size, the chunks.
std::string pngFile(std::uint32_t w, std::uint32_t h, const std::string& chunks) {
    // The size comes width first, and with the five bytes after it the IHDR data is 13 bytes long.
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5)) +
           chunks + pngChunk("IEND", "");
}
std::string jpegFile(unsigned w, unsigned h) {
    // JPEG puts the height before the width, the other way round from PNG. The frame data is 9
    // bytes long.
    const std::string frame = std::string("\x08", 1) + be16(h) + be16(w) + std::string("\x01\x01\x11\x00", 4);
    const std::string scan = std::string("\x01\x01\x00\x00\x3f\x00", 6);
    // A JPEG segment's length includes its own two bytes, hence 2 + 9 = 11 for the frame and 2 + 6
    // = 8 for the scan.
    return "\xff\xd8\xff\xc0" + be16(2 + frame.size()) + frame + "\xff\xda" + be16(2 + scan.size()) + scan +
           "\x12\x34\xff\x00\x56" + "\xff\xd9";
}

std::string encoded(bool jpeg) {
    std::string out;
    // The writer takes a plain function pointer, so the lambda captures nothing and gets the
    // string through the void pointer. It appends, so output that comes in several pieces is
    // joined in order.
    auto sink = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<char*>(data), size);
    };
    std::vector<std::uint8_t> px;
    // The colours change from pixel to pixel and stay within a byte: i ends at 29, giving 232 for
    // red and 171 for green.
    for (int i = 0; i < 6 * 5; ++i)
        px.insert(px.end(), {std::uint8_t(i * 8), std::uint8_t(200 - i), 90, 255});
    if (jpeg)
        stbi_write_jpg_to_func(sink, &out, 6, 5, 4, px.data(), 90);
    else
        stbi_write_png_to_func(sink, &out, 6, 5, 4, px.data(), 6 * 4);
    return out;
}

// Each direction is tried at 4096, which is allowed, and at 4097, with the other side at 1. A
// reader that swapped width and height would show it in the message.
TEST(PictureChecks, SizesDataAndEveryCutOfAWholeFile) {
    // Eight zero bytes are not a compressed picture. The rows that must be taken rely on read()
    // judging the structure without unpacking the data.
    const std::string idat = pngChunk("IDAT", std::string(8, '\0'));
    struct Case {
        const char* name;
        std::string bytes;
        const char* why; // empty: taken
    } cases[] = {
        {"png 4096 wide", pngFile(4096, 1, idat), ""},
        {"png 4096 high", pngFile(1, 4096, idat), ""},
        {"png 4097 wide", pngFile(4097, 1, idat), "4097 x 1 pixels, above the 4096 x 4096 limit"},
        {"png 4097 high", pngFile(1, 4097, idat), "1 x 4097 pixels, above the 4096 x 4096 limit"},
        {"png 0 wide", pngFile(0, 1, idat), "says it is 0 x 1 pixels"},
        {"png without image data", pngFile(4, 4, pngChunk("tEXt", "a\0b")), "PNG file without image data"},
        {"jpeg 4096 wide", jpegFile(4096, 1), ""},
        {"jpeg 4096 high", jpegFile(1, 4096), ""},
        {"jpeg 4097 wide", jpegFile(4097, 1), "4097 x 1 pixels, above the 4096 x 4096 limit"},
        {"jpeg 4097 high", jpegFile(1, 4097), "1 x 4097 pixels, above the 4096 x 4096 limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PictureInfo info;
        std::string why;
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        // An empty reason means the file must be taken: its first character is then the
        // terminating zero, which the negation turns into true.
        EXPECT_EQ(eng::PictureInfo::read(bytes, info, why), !*c.why);
        EXPECT_EQ(why, c.why);
    }
    // A whole small file is taken; every one of its cuts is refused.
    for (bool jpeg : {false, true}) {
        const std::string whole = encoded(jpeg);
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.end());
        eng::PictureInfo info;
        std::string why;
        ASSERT_TRUE(eng::PictureInfo::read(bytes, info, why)) << why;
        EXPECT_EQ(info.width, 6);
        EXPECT_EQ(info.height, 5);
        int taken = 0;
        // Starts at 0, the empty file, and stops one byte short of the whole, so every proper
        // beginning of the file is tried.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // A copy of its own, so a read past the cut is a read past the memory (which
            // the sanitizers see).
            const std::vector<std::uint8_t> cut(bytes.begin(),
                                                bytes.begin() + static_cast<std::ptrdiff_t>(n));
            // The result counts as 0 or 1, so one check after the loop covers all the cuts and a
            // failure shows how many were taken.
            taken += eng::PictureInfo::read(cut, info, why);
        }
        EXPECT_EQ(taken, 0) << (jpeg ? "JPEG" : "PNG") << " cuts taken of " << bytes.size() << " bytes";
    }
}

// A small TrueType font the checks read: empty glyphs, a format 4 character map with
// `segments` segments (the last one the 0xFFFF end), `longMetrics` long horizontal
// metrics and an 'hmtx' of `hmtxLength` bytes.
std::string tinyFont(int glyphs, int longMetrics, std::size_t hmtxLength, int segments, int searchFix = 0) {
    // One sub-table, for platform 3 and encoding 1. It starts at byte 12, after 4 bytes of header
    // and an 8-byte record.
    std::string cmap = be16(0) + be16(1) + be16(3) + be16(1) + be32(12);
    {
        // Finds the largest power of two not above the segment count, and its exponent. Five
        // segments give range 4 and selector 2, so the fields written are 8, 2 and 2 * (5 - 4) =
        // 2. searchFix falsifies the first of them.
        int range = 1, selector = 0;
        while (range * 2 <= segments) range *= 2, ++selector;
        std::string ends, starts, deltas, offsets;
        // Each segment covers one code, and the codes are two apart: A, C, E and so on. The glyph
        // is code plus delta, modulo 65536: for A, 0x41 + 0xFFC0 = 0x10001, which is glyph 1. For
        // the last segment 0xFFFF + 1 wraps to 0.
        for (int i = 0; i < segments; ++i) {
            const bool last = i == segments - 1;
            const unsigned code = last ? 0xFFFF : 0x41 + 2 * i;
            ends += be16(code), starts += be16(code);
            // Maps the code to glyph 1 + i % (glyphs - 1); the last segment to glyph 0.
            deltas += be16((last ? 1u : 1u + i % (glyphs - 1) - code) & 0xFFFF);
            // An offset of 0 says that the delta alone gives the glyph, so no glyph array follows
            // the segments.
            offsets += be16(0);
        }
        std::string sub = be16(2 * segments) + be16(2 * range + searchFix) + be16(selector) +
                          be16(2 * (segments - range)) + ends + be16(0) + starts + deltas + offsets;
        // The length counts the whole sub-table, including the 6 bytes of format, length and
        // language before `sub`. With three segments `sub` is 34 bytes long and the length 40.
        cmap += be16(4) + be16(6 + sub.size()) + be16(0) + sub;
    }
    // The bytes left at zero include the index format, and zero there means that 'loca' holds
    // two-byte offsets, as it is built below.
    std::string head(54, '\0');
    head.replace(12, 4, be32(0x5F0F3CF5));
    head.replace(18, 2, be16(1000)); // units per em
    std::string hhea(36, '\0');
    hhea.replace(0, 4, be32(0x00010000));
    hhea.replace(4, 2, be16(800));
    // Descent is a signed 16-bit value; -200 is stored as 0xFF38. Together with the ascent of 800
    // the line is 1000 units tall, the same as the em.
    hhea.replace(6, 2, be16(static_cast<unsigned>(-200) & 0xFFFF));
    hhea.replace(34, 2, be16(longMetrics));
    std::string hmtx(hmtxLength, '\0');
    // Stops where the table ends, because some rows make 'hmtx' too short on purpose. With 22
    // bytes the sixth advance still fits, at bytes 20 and 21, but the two bytes after it are
    // missing.
    for (int i = 0; i < longMetrics && 4u * i + 2 <= hmtxLength; ++i) hmtx.replace(4 * i, 2, be16(500));
    const std::string maxp = be32(0x00005000) + be16(glyphs);
    // One entry more than there are glyphs, since a glyph ends where the next begins. With every
    // offset 0 each glyph starts and ends at the same place and is empty.
    const std::string loca(2u * (glyphs + 1), '\0'), glyf(4, '\0');
    // Listed in tag order, the order the font format asks of its directory.
    const std::pair<const char*, std::string> tables[] = {{"cmap", cmap}, {"glyf", glyf}, {"head", head},
                                                          {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca},
                                                          {"maxp", maxp}};
    const std::size_t count = std::size(tables);
    std::string dir = be32(0x00010000) + be16(count) + be16(0) + be16(0) + be16(0), body;
    // Offsets count from the start of the file, so the first table begins after the header and
    // seven records: 12 + 16 * 7 = 124.
    std::size_t at = 12 + 16 * count;
    for (const auto& [tag, data] : tables) {
        dir += std::string(tag) + be32(0) + be32(static_cast<std::uint32_t>(at + body.size())) +
               be32(static_cast<std::uint32_t>(data.size()));
        body += data;
        // Pads to a multiple of four so that the next table starts aligned: 54 bytes of 'head'
        // become 56. The directory has already noted the true length, so the padding does not
        // count as data.
        body.resize((body.size() + 3) / 4 * 4, '\0');
    }
    return dir + body;
}

// 'hmtx' needs 4 bytes for a long metric and 2 for each glyph after those. Six glyphs with two
// long metrics need 8 + 8 = 16, so 15 and 8 are refused; six long ones need 24, so 22 is refused.
TEST(FontChecks, MetricsAndCharacterMaps) {
    struct Case {
        const char* name;
        std::string font;
        const char* why; // empty: taken
    } cases[] = {
        {"long and short metrics", tinyFont(6, 2, 4 * 2 + 2 * 4, 3), ""},
        {"only long metrics", tinyFont(6, 6, 4 * 6, 3), ""},
        {"hmtx one byte short", tinyFont(6, 2, 4 * 2 + 2 * 4 - 1, 3), "its 'hmtx' table is cut short"},
        {"hmtx without the short metrics", tinyFont(6, 2, 4 * 2, 3), "its 'hmtx' table is cut short"},
        {"hmtx short of a long metric", tinyFont(6, 6, 4 * 6 - 2, 3), "its 'hmtx' table is cut short"},
        {"no long metrics", tinyFont(6, 0, 12, 3), "it has no horizontal metrics"},
        {"cmap of 1 segment", tinyFont(6, 6, 24, 1), ""},
        {"cmap of 2 segments", tinyFont(6, 6, 24, 2), ""},
        {"cmap of 3 segments", tinyFont(6, 6, 24, 3), ""},
        {"cmap of 4 segments", tinyFont(6, 6, 24, 4), ""},
        {"cmap of 5 segments", tinyFont(6, 6, 24, 5), ""},
        {"cmap of 8 segments", tinyFont(6, 6, 24, 8), ""},
        {"cmap of 8 segments, wrong search range", tinyFont(6, 6, 24, 8, 2),
         "its character map's search fields do not match its segment count"},
        {"cmap of 4 segments, wrong search range", tinyFont(6, 6, 24, 4, -2),
         "its character map's search fields do not match its segment count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes(c.font.begin(), c.font.end());
        eng::FontTables tables;
        std::string why;
        EXPECT_EQ(eng::FontTables::read(bytes, tables, why), !*c.why);
        EXPECT_EQ(why, c.why);
        std::string loadWhy;
        // The face must accept and refuse the same fonts as the table check above, so both are
        // held to the same expectation.
        auto face = eng::FontFace::load(bytes, loadWhy);
        ASSERT_EQ(face != nullptr, !*c.why) << loadWhy;
        // A refused font has no face to ask, and the remaining checks use it.
        if (!face) continue;
        // Each segment maps its letter to its glyph; a letter between segments has none.
        EXPECT_EQ(face->glyph('A'), std::string(c.name) == "cmap of 1 segment" ? 0 : 1);
        EXPECT_EQ(face->glyph('B'), 0);
        EXPECT_EQ(face->advance(0), 500);
    }
}

} // namespace
