// The desktop's mixer reads only plain files, itself, and keeps the MP3 decoder's own
// lines about a damaged file off standard error: the file is told once, by the engine.

#include "backends/sdl/SdlAudio.h"
#include "support/PipeGuard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Everything written to the process's standard error (file descriptor 2, where the
// decoder writes) while it lives.
class StderrOfProcess {
  public:
    StderrOfProcess() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    ~StderrOfProcess() { text(); }
    std::string text() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
            saved_ = -1;
            std::rewind(file_);
            char buf[4096];
            while (std::size_t n = std::fread(buf, 1, sizeof buf, file_)) text_.append(buf, n);
            std::fclose(file_);
        }
        return text_;
    }

  private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
    std::string text_;
};

class SdlAudioTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sdl-audio-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::ifstream in(fs::path(MAKEOVER_ASSETS_DIR) / "m_bg.mp3", std::ios::binary);
        track_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_GT(track_.size(), 20000u);
        std::ofstream(dir_ / "clean.mp3", std::ios::binary) << track_;
        // Bytes changed in the first second of frames: the decoder complains as it goes.
        std::string damaged = track_;
        unsigned x = 3;
        for (int i = 0; i < 40; ++i) {
            x = x * 1103515245u + 12345u;
            damaged[1000 + (x >> 8) % 19000] = static_cast<char>(x >> 24);
        }
        std::ofstream(dir_ / "damaged.mp3", std::ios::binary) << damaged;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string track_;
};

TEST_F(SdlAudioTest, OnlyPlainFilesReachTheMixer) {
    sdl::SdlAudio audio;
    if (!audio.open()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    ASSERT_EQ(mkfifo((dir_ / "pipe.mp3").c_str(), 0600), 0);
    fs::create_symlink(dir_ / "pipe.mp3", dir_ / "link.mp3");
    fs::create_directories(dir_ / "folder.mp3");
    const std::pair<const char*, const char*> cases[] = {
        {"pipe.mp3", "is not a plain file (a named pipe)"},
        {"link.mp3", "is not a plain file (a named pipe)"},
        {"folder.mp3", "is a folder"},
        {"gone.mp3", "no such file"},
    };
    testsupport::PipeGuard guard({(dir_ / "pipe.mp3").string()});
    int id = 0;
    for (auto [name, why] : cases) {
        for (bool loop : {false, true}) {
            SCOPED_TRACE(std::string(name) + (loop ? " looped" : ""));
            std::string said;
            EXPECT_FALSE(audio.play(id++, (dir_ / name).string(), loop, 1, said));
            EXPECT_EQ(said, why);
        }
    }
    EXPECT_FALSE(guard.fired()) << "the mixer waited on a named pipe";
    // An empty file is no sound either, and says why.
    std::ofstream(dir_ / "empty.mp3").flush();
    for (bool loop : {false, true}) {
        std::string said;
        EXPECT_FALSE(audio.play(id++, (dir_ / "empty.mp3").string(), loop, 1, said));
        EXPECT_FALSE(said.empty());
    }
}

TEST_F(SdlAudioTest, ADamagedTrackIsToldAndTheDecoderKeepsQuiet) {
    sdl::SdlAudio audio;
    if (!audio.open()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    std::string why[3], clean, effect;
    bool played[3] = {}, cleanPlayed = false, effectPlayed = false;
    StderrOfProcess err;
    // The track comes back with every visit to a scene: it is reloaded each time.
    for (int round = 0; round < 3; ++round) {
        played[round] = audio.play(round, (dir_ / "damaged.mp3").string(), true, 1, why[round]);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        audio.stop(round);
    }
    cleanPlayed = audio.play(10, (dir_ / "clean.mp3").string(), true, 1, clean);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    effectPlayed = audio.play(11, (dir_ / "damaged.mp3").string(), false, 1, effect);
    const std::string printed = err.text();
    EXPECT_EQ(printed, "");
    for (int round = 0; round < 3; ++round) {
        // It plays, and says what is wrong (the engine tells it once).
        EXPECT_FALSE(played[round]);
        EXPECT_EQ(why[round].rfind("damaged sound data (the decoder says \"", 0), 0u) << why[round];
        EXPECT_NE(why[round].find("); playing what decodes"), std::string::npos) << why[round];
        EXPECT_EQ(why[round].find('\n'), std::string::npos) << why[round];
    }
    EXPECT_TRUE(cleanPlayed) << clean;
    EXPECT_EQ(clean, "");
    EXPECT_FALSE(effectPlayed);
    EXPECT_EQ(effect, why[0]);
}

} // namespace
