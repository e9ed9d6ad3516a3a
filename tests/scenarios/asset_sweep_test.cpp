// The asset sweep: each file of the pack in turn missing, cut in half and replaced by
// noise, on the road through every scene (every_scene_road.txt without its checks,
// which a damaged button may fail). The game must neither crash nor hang, and must say
// one line naming the file, and nothing about any other. A file the road never opens
// is said nothing about; which those are, the missing run tells. The game reads no
// sound headless, so a damaged sound's content is only heard of on the desktop.
//
// By default a sample of the pack (every font and particle file, pictures and sounds
// spread over the pack); MAKEOVER_SWEEP=all sweeps every file, MAKEOVER_SWEEP=N a
// sample of N.

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kShards = 4;
constexpr std::size_t kDefaultSample = 48;

std::vector<std::string> packFiles() {
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(MAKEOVER_ASSETS_DIR))
        if (e.is_regular_file()) all.push_back(fs::relative(e.path(), MAKEOVER_ASSETS_DIR).generic_string());
    all.erase(std::remove(all.begin(), all.end(), "manifest.txt"), all.end()); // the generator's, for tests
    std::sort(all.begin(), all.end());
    return all;
}

// Every reader but the pictures' once, then pictures and sounds at an even stride.
std::vector<std::string> sample() {
    const std::vector<std::string> all = packFiles();
    const char* env = std::getenv("MAKEOVER_SWEEP");
    const std::string want = env ? env : "";
    if (want == "all") return all;
    const std::size_t n = want.empty() ? kDefaultSample : std::stoul(want);
    std::vector<std::string> picked, rest;
    for (const auto& f : all) {
        const std::string ext = fs::path(f).extension().string();
        (ext == ".ttf" || ext == ".otf" || ext == ".plist" ? picked : rest).push_back(f);
    }
    const std::size_t more = n > picked.size() ? n - picked.size() : 0;
    for (std::size_t i = 0; i < more && i < rest.size(); ++i) picked.push_back(rest[i * rest.size() / more]);
    std::sort(picked.begin(), picked.end());
    return picked;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

enum class Damage { Missing, Truncated, Garbage };
const char* name(Damage d) {
    return d == Damage::Missing ? "missing" : d == Damage::Truncated ? "truncated" : "garbage";
}

class AssetSweep : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("makeover-sweep-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(MAKEOVER_ASSETS_DIR, dir_ / "assets", fs::copy_options::recursive);
        // The road, its checks left out.
        std::istringstream road(readAll(fs::path(MAKEOVER_SCENARIOS_DIR) / "every_scene_road.txt"));
        std::ofstream script(dir_ / "road.txt");
        for (std::string line; std::getline(road, line);)
            if (line.rfind("expect", 0) != 0) script << line << "\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays the road with `file` damaged; returns the lines the game said.
    std::vector<std::string> play(const std::string& file, Damage d, int& status) {
        const fs::path path = dir_ / "assets" / file;
        const std::string original = readAll(path);
        if (d == Damage::Missing) fs::remove(path);
        if (d == Damage::Truncated) writeAll(path, original.substr(0, original.size() / 2));
        if (d == Damage::Garbage) {
            std::string noise(std::max<std::size_t>(original.size(), 64), '\0');
            unsigned x = static_cast<unsigned>(std::hash<std::string>{}(file));
            for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
            writeAll(path, noise);
        }
        const fs::path data = dir_ / "settings.db";
        fs::remove(data);
        const testsupport::CommandResult r = testsupport::runCommand(
            "timeout 120 " + std::string(MAKEOVER_BINARY) + " --headless --seed 7 --assets " +
            quoted(dir_ / "assets") + " --data " + quoted(data) + " --script " + quoted(dir_ / "road.txt"));
        writeAll(path, original);
        status = r.status;
        std::vector<std::string> said;
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("makeover: ", 0) == 0) said.push_back(line);
        return said;
    }

    fs::path dir_;
};

TEST_P(AssetSweep, EveryDamagedFileIsSaidOnceAndTheRoadGoesOn) {
    std::vector<std::string> files = sample();
    int runs = 0, failures = 0, onRoad = 0, mine = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < files.size(); i += kShards, ++mine) {
        const std::string& file = files[i];
        const bool sound = fs::path(file).extension() == ".mp3";
        bool used = false;
        for (Damage d : {Damage::Missing, Damage::Truncated, Damage::Garbage}) {
            int status = -1;
            const std::vector<std::string> said = play(file, d, status);
            ++runs;
            int naming = 0;
            bool others = false;
            for (const auto& line : said) {
                if (line.find(" " + file + ":") != std::string::npos)
                    ++naming;
                else
                    others = true;
            }
            if (d == Damage::Missing) used = naming == 1;
            const bool mustSay = used && !(sound && d != Damage::Missing);
            const bool ok = status == 0 && !others && naming <= 1 && (!mustSay || naming == 1);
            if (!ok) ++failures;
            std::string all;
            for (const auto& line : said) all += "  " + line + "\n";
            EXPECT_TRUE(ok) << file << " " << name(d) << ": exit " << status << ", said:\n" << all;
        }
        onRoad += used;
    }
    std::printf("asset sweep %d/%d: %d files (%d on the road) x 3 damages, %d runs, %d failures\n",
                GetParam() + 1, kShards, mine, onRoad, runs, failures);
}

INSTANTIATE_TEST_SUITE_P(Shards, AssetSweep, testing::Range(0, kShards));

} // namespace
