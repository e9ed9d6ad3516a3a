/*
 * Checks the audio layer by comparing two records: the calls that reach a fake sound card and the
 * log the engine keeps itself. Both are turned into the same short strings, so one expected list
 * can serve for both, and a difference between them shows what was logged but not sent, or sent
 * but not logged. The AudioTest cases build Audio over a temporary folder of dummy files and a
 * clock set by hand. One further case goes through the whole engine to see that sounds carry game
 * time.
 */
#include "EngineFixture.h"

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Writes down what the engine asks of the sound card, as "play <file> <id> [loop]" and "stop <id>".
class RecordingDevice : public AudioDevice {
  public:
    bool play(int id, const std::string& path, bool loop, float, std::string& why) override {
        calls.push_back("play " + fs::path(path).filename().string() + " " + std::to_string(id) +
                        (loop ? " loop" : ""));
        // The call is recorded before the outcome is decided, so a refused file still counts as a
        // call. Refusal depends on the path alone; the file is not opened here.
        if (path.find("broken") == std::string::npos) return true;
        why = "not a sound";
        return false;
    }
    void stop(int id) override { calls.push_back("stop " + std::to_string(id)); }
    void pauseAll() override { calls.push_back("pause"); }
    void resumeAll() override { calls.push_back("resume"); }
    std::vector<std::string> calls;
};

// The log in the same words.
std::vector<std::string> described(const std::vector<SoundEvent>& log) {
    std::vector<std::string> out;
    // A stop is described by its id alone. The muted flag and the time are left out of the words,
    // so tests that care about them read the log entries directly.
    for (const auto& e : log)
        out.push_back(e.stop ? "stop " + std::to_string(e.id)
                             : "play " + e.file + " " + std::to_string(e.id) + (e.loop ? " loop" : ""));
    return out;
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "audio-test-XXXXXX").string();
        // mkdtemp writes the final name over the six X's in place, so it needs a writable string,
        // and dir_ can be set only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        for (const char* f : {"music1.ogg", "music2.ogg", "tap.wav", "win.wav", "broken.wav"})
            std::ofstream(dir_ / f) << "x";
        assets_ = std::make_unique<Assets>(dir_.string());
        // The clock reads now_ at the moment it is called, so a test moves time just by assigning
        // to now_.
        audio_ = std::make_unique<Audio>(device_, *assets_, [this] { return now_; });
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    RecordingDevice device_;
    std::unique_ptr<Assets> assets_;
    // Declared after the device and the assets it is built on, so it is destroyed before them.
    std::unique_ptr<Audio> audio_;
    double now_ = 0;
};

TEST_F(AudioTest, EachPlayTakesTheNextIdFromZero) {
    EXPECT_EQ(audio_->play("tap.wav"), 0);
    EXPECT_EQ(audio_->play("music1.ogg", true), 1);
    // A stop neither takes an id nor frees one: the next play gets 2, not 0 or 1.
    audio_->stop(0);
    EXPECT_EQ(audio_->play("win.wav"), 2);
    // A missing file is silence, yet it still takes its id and is logged.
    EXPECT_EQ(audio_->play("missing.wav"), 3);
    EXPECT_EQ(described(audio_->log()).back(), "play missing.wav 3");
    // The last call is still win.wav, so the missing file never got as far as the device.
    EXPECT_EQ(device_.calls.back(), "play win.wav 2");
    EXPECT_EQ(assets_->problems().count("missing.wav"), 1u);
}

TEST_F(AudioTest, SoundTheDeviceCannotDecodeIsReportedOnceByName) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) audio_->play("broken.wav");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "makeover: broken sound broken.wav: not a sound\n");
    // The device is asked again each time; it is only the message that is not repeated.
    EXPECT_EQ(device_.calls.size(), 3u);
}

TEST_F(AudioTest, LoopedTrackReplacesTheLoopedOneAndEffectsOverlap) {
    now_ = 1.5;
    audio_->play("music1.ogg", true);
    audio_->play("tap.wav");
    audio_->play("tap.wav");
    now_ = 2.5;
    audio_->play("music2.ogg", true);
    audio_->play("win.wav");
    // Starting music2 first stops the running loop, id 0, and then plays under id 3, because the
    // two taps took 1 and 2. The taps are not stopped by each other or by the new track.
    const std::vector<std::string> expected = {"play music1.ogg 0 loop", "play tap.wav 1",
                                               "play tap.wav 2",         "stop 0",
                                               "play music2.ogg 3 loop", "play win.wav 4"};
    EXPECT_EQ(described(audio_->log()), expected);
    EXPECT_EQ(device_.calls, expected);
    EXPECT_EQ(audio_->loopingId(), 3);
    // Entry 3 is the stop of music1, stamped with the time of the replacement.
    EXPECT_EQ(audio_->log()[3].time, 2.5);
    EXPECT_EQ(audio_->log()[0].time, 1.5);
}

TEST_F(AudioTest, StoppedLoopIsNotStoppedAgainByTheNextOne) {
    int music = audio_->play("music1.ogg", true);
    audio_->stop(music);
    // With the looping id back at -1 the next track finds nothing to replace, so the log holds a
    // single stop.
    EXPECT_EQ(audio_->loopingId(), -1);
    audio_->play("music2.ogg", true);
    EXPECT_EQ(described(audio_->log()),
              (std::vector<std::string>{"play music1.ogg 0 loop", "stop 0", "play music2.ogg 1 loop"}));
}

// Where the platform asks for it (the browser page) sound pauses once while away and
// goes on; elsewhere (the window, the runner) it plays on. The log is untouched either way.
TEST_F(AudioTest, AwaySoundPausesOnlyWhereThePlatformAsksWithTheLogUntouched) {
    for (bool pauses : {true, false}) {
        SCOPED_TRACE(pauses ? "pauses when away" : "plays on when away");
        // A device and an Audio of its own for each pass, so ids start from 0 again and calls do
        // not mix.
        RecordingDevice device;
        Audio audio(
            device, *assets_, [this] { return now_; }, pauses);
        audio.play("music1.ogg", true);
        audio.setAway(true);
        audio.setAway(true); // a second notice changes nothing
        EXPECT_TRUE(audio.away());
        audio.setAway(false);
        audio.setAway(false);
        EXPECT_FALSE(audio.away());
        std::vector<std::string> calls{"play music1.ogg 0 loop"};
        if (pauses) calls.insert(calls.end(), {"pause", "resume"});
        EXPECT_EQ(device.calls, calls);
        EXPECT_EQ(described(audio.log()), (std::vector<std::string>{"play music1.ogg 0 loop"}));
        EXPECT_EQ(audio.loopingId(), 0);
    }
}

using EngineAudioTest = enginetest::EngineFixture;

TEST_F(EngineAudioTest, SoundsAreStampedWithGameTime) {
    runScene();
    frames(30);
    engine_->audio().play("tap.wav");
    ASSERT_EQ(engine_->audio().log().size(), 1u);
    // 30 frames of 1/60 s make 0.5 s; the tolerance allows for rounding in the summed steps.
    EXPECT_NEAR(engine_->audio().log()[0].time, 0.5, 1e-9);
}

} // namespace

// Off is silent, not paused: every play is logged as ever (marked muted) and keeps
// its id; the device hears nothing of it. The track playing when music comes back on
// is heard again; one that ended meanwhile is not.
TEST_F(AudioTest, SwitchedOffSoundsAreLoggedMutedAndTheTrackComesBackWithMusic) {
    audio_->play("music1.ogg", true);
    audio_->setMusicOn(false);
    audio_->setEffectsOn(false);
    EXPECT_EQ(audio_->play("tap.wav"), 1);
    audio_->play("music2.ogg", true);
    audio_->setEffectsOn(true);
    audio_->play("win.wav");
    audio_->setMusicOn(true);
    audio_->setMusicOn(true); // already on: nothing more
    // The first "stop 0" comes from switching music off, the second from music2 replacing music1;
    // only the second is in the log. music2 keeps the id 2 it got while muted, though the device
    // hears it after id 3.
    const std::vector<std::string> heard = {"play music1.ogg 0 loop", "stop 0", "stop 0", "play win.wav 3",
                                            "play music2.ogg 2 loop"};
    EXPECT_EQ(device_.calls, heard);
    std::vector<bool> muted;
    for (const auto& e : audio_->log()) muted.push_back(e.muted);
    EXPECT_EQ(described(audio_->log()),
              (std::vector<std::string>{"play music1.ogg 0 loop", "play tap.wav 1", "stop 0",
                                        "play music2.ogg 2 loop", "play win.wav 3"}));
    EXPECT_EQ(muted, (std::vector<bool>{false, true, false, true, false}));
    audio_->stop(2);
    audio_->setMusicOn(false);
    audio_->setMusicOn(true);
    // The track was stopped before music went off and on again, so the last call is a stop and not
    // another play.
    EXPECT_EQ(device_.calls.back(), "stop 2");
}
