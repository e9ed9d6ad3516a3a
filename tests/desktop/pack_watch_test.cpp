// The window with --watch under Xvfb: a picture replaced on disk while its scene shows
// it appears in the next screenshot of the screen; a broken replacement keeps the old
// picture and says so once.

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Share of the screen's pixels that are the replacement's magenta.
double magenta(const fs::path& shot) {
    int w = 0, h = 0, c = 0;
    unsigned char* p = stbi_load(shot.c_str(), &w, &h, &c, 3);
    if (!p) return -1;
    long n = 0;
    for (long i = 0; i < static_cast<long>(w) * h; ++i)
        if (p[i * 3] > 230 && p[i * 3 + 1] < 30 && p[i * 3 + 2] > 230) ++n;
    stbi_image_free(p);
    return static_cast<double>(n) / (static_cast<double>(w) * h);
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(PackWatch, ReplacedPictureShowsAtOnceAndABrokenOneKeepsIt) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-watch-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path pack = dir / "pack";
    fs::copy(MAKEOVER_ASSETS_DIR, pack, fs::copy_options::recursive);
    // The home's background, as an artist's PNG under its .jpg name (pictures are told by content).
    std::vector<std::uint8_t> pink(640 * 1096 * 3);
    for (std::size_t i = 0; i < pink.size(); i += 3) pink[i] = 255, pink[i + 1] = 0, pink[i + 2] = 255;
    stbi_write_png((dir / "pink.png").c_str(), 640, 1096, 3, pink.data(), 640 * 3);
    std::ofstream(dir / "broken.jpg", std::ios::binary) << std::string("\xff\xd8\xff\xe0 cut short", 14);

    const std::string capture = std::string(MAKEOVER_X11_CAPTURE) + " " + dir.string() + "/";
    const std::string bg = (pack / "sh_bg.jpg").string();
    const std::string play = std::string(MAKEOVER_BINARY) + " --watch --seed 7 --assets " + pack.string() +
                             " --data " + (dir / "s.db").string() +
                             " & pid=$!; xdotool search --sync --name Makeover >/dev/null; sleep 8; " +
                             capture + "before.png; cp " + (dir / "pink.png").string() + " " + bg +
                             "; sleep 1.5; " + capture + "after.png; cp " + (dir / "broken.jpg").string() +
                             " " + bg + "; sleep 0.7; cp " + (dir / "broken.jpg").string() + " " + bg +
                             "; sleep 1.5; " + capture + "broken.png; kill -TERM $pid; wait $pid";
    testsupport::CommandResult r = testsupport::runCommand(
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 xvfb-run -a -s '-screen 0 "
        "720x1200x24' bash -c '" +
        play + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_LT(magenta(dir / "before.png"), 0.001) << r.output;
    EXPECT_GT(magenta(dir / "after.png"), 0.2) << "the new picture did not show\n" << r.output;
    EXPECT_GT(magenta(dir / "broken.png"), 0.2) << "the old picture went with the broken one\n" << r.output;
    EXPECT_EQ(count(r.output, "makeover: read sh_bg.jpg again"), 1) << r.output;
    // Written twice, told once.
    EXPECT_EQ(count(r.output, "sh_bg.jpg changed but cannot be read ("), 1) << r.output;
    EXPECT_NE(r.output.find("the old one stays"), std::string::npos) << r.output;
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
