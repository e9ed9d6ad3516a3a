// The same scenario at 30, 60 and 240 frames a second ends in the same stored keys,
// the same scenes and the same sounds in the same order.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives the game binary with one script at several frame rates and compares the final dumps.
// runAt feeds the script through a pipe, reads the dump back from a file and cuts it down with
// section to the parts held here. These stay raw JSON text, so two runs match only if the text is
// identical, order included.
struct Outcome {
    std::string keys;
    std::string scenes;
    std::vector<std::string> sounds; // files played and ids stopped, in order
};

// Returns the value with its outer brackets by counting depth: for {"keys":{"A":{}}} the depth
// goes 1, 2, 1, 0 and {"A":{}} comes back. Brackets inside strings count too, so they must
// balance. A missing name or an unclosed value gives an empty string.
std::string section(const std::string& json, const std::string& name, char open, char close) {
    auto at = json.find("\"" + name + "\":");
    if (at == std::string::npos) return {};
    auto start = json.find(open, at);
    int depth = 0;
    for (auto i = start; i < json.size(); ++i) {
        if (json[i] == open) ++depth;
        if (json[i] == close && --depth == 0) return json.substr(start, i - start + 1);
    }
    return {};
}

Outcome runAt(int fps, const std::string& script) {
    fs::path dir =
        fs::temp_directory_path() / ("makeover-fps-" + std::to_string(getpid()) + "-" + std::to_string(fps));
    // Starting from an emptied folder keeps settings stored by an earlier script at this rate out
    // of the run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string cmd = std::string(MAKEOVER_BINARY) + " --headless --seed 3 --fps " + std::to_string(fps) +
                      " --assets " + MAKEOVER_ASSETS_DIR + " --data " + (dir / "s.db").string() +
                      " --script - > " + (dir / "out.json").string() + " 2>/dev/null";
    // popen carries data one way only, so the pipe takes the script and the output goes to a file.
    FILE* p = popen(cmd.c_str(), "w");
    fputs((script + "\ndump -\n").c_str(), p);
    // pclose waits for the command to end, so out.json is complete before it is read.
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "at " << fps << " fps";
    std::ifstream in(dir / "out.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    Outcome o;
    o.keys = section(json, "keys", '{', '}');
    o.scenes = section(json, "scenes", '[', ']');
    std::string sounds = section(json, "sounds", '[', ']');
    for (std::size_t at = 0; (at = sounds.find('{', at)) != std::string::npos; ++at) {
        auto end = sounds.find('}', at);
        std::string entry = sounds.substr(at, end - at);
        auto file = entry.find("\"file\":");
        auto id = entry.find("\"id\":");
        // Text before the file or id is dropped. An entry without a file must have an id, since
        // substr throws at npos; "id":4 becomes stop "id":4.
        o.sounds.push_back(file != std::string::npos ? entry.substr(file) : "stop " + entry.substr(id));
    }
    return o;
}

TEST(FrameRate, SameKeysScenesAndSoundOrderAtEveryRate) {
    // Home, the bonus, a girl, the loading bar and into her activity.
    const std::string road = "wait 5.5\ntap 490 548\nwait 1.2\ntap 320 188\nwait 5\ntap 490 648\n"
                             "wait 9\ntap 320 548\nwait 2\nkey back\nwait 1.5";
    // A dress-up completed twice, with "play again" between: the sparkles' bursts must
    // not shift the random cheers.
    const std::string dressUp =
        "wait 0.9\ntap 80 748\ntap 560 898\nwait 0.6\ntap 80 598\ntap 560 748\n"
        "wait 0.6\ntap 80 448\ntap 560 898\nwait 1.1\ntap 80 298\ntap 560 748\n"
        "wait 0.6\ntap 80 898\nwait 0.5\ntap 560 748\nwait 1.2\ntap 120 1018\nwait 4.5\n";
    const std::string twice = "set DBCOUNT 2\nset ARRVAL 7\nwait 5.5\ntap 490 548\nwait 4.7\ntap 195 448\n"
                              "wait 8\n" +
                              dressUp + "tap 195 578\nwait 1.5\n" + dressUp + "wait 1";
    for (const std::string& script : {road, twice}) {
        Outcome at60 = runAt(60, script);
        // section gives empty text on failure, so without these checks two failed runs would
        // compare as equal.
        ASSERT_FALSE(at60.keys.empty());
        ASSERT_FALSE(at60.sounds.empty());
        for (int fps : {30, 240}) {
            Outcome other = runAt(fps, script);
            EXPECT_EQ(other.keys, at60.keys) << fps << " fps";
            EXPECT_EQ(other.scenes, at60.scenes) << fps << " fps";
            EXPECT_EQ(other.sounds, at60.sounds) << fps << " fps";
        }
    }
}

} // namespace
