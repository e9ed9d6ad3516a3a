/*
 * Turns a sound spec into the bytes of its file: the samples are synthesized and wrapped as WAV,
 * and if an encoder is named they pass through it by way of two scratch files. A failed step on
 * that path falls back to the WAV data already in memory.
 */
#include "SoundFiles.h"

#include "Sounds.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace art {

namespace {

bool writeBytes(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

bool readBytes(const std::filesystem::path& p, Bytes& b) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Runs lame on one file, no shell in between; true when it made the MP3.
bool runLame(const std::string& lame, const std::string& wav, const std::string& mp3) {
    // Mono at the synthesizer's rate, constant bit rate, no replay-gain scan: the same
    // bytes on every run.
    std::vector<std::string> args = {
        lame, "--quiet", "--noreplaygain", "-m", "m", "--resample", "22.05", "-b", "64", "-q", "5", wav, mp3};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // posix_spawnp finds the end of the arguments by this null; the pointers before it point into
    // args, which must not change until the call.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, lame.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A lame that was killed by a signal counts as failed, like one with a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

Bytes encodeSound(const SoundSpec& spec, const SoundEncoder& encoder, std::string* problem) {
    const Bytes wav = makeWav(synthesize(spec));
    if (encoder.lame.empty()) return wav;
    std::error_code ec;
    std::filesystem::create_directories(encoder.scratch, ec);
    // The hash makes a stem of digits, so characters in the sound's name cannot disturb the path.
    const std::string stem = (encoder.scratch / std::to_string(hashName(spec.name))).string();
    Bytes mp3;
    // The chain stops at the first failure: lame runs only on a written WAV, and its output is
    // read only after success.
    const bool ok = writeBytes(stem + ".wav", wav) && runLame(encoder.lame, stem + ".wav", stem + ".mp3") &&
                    readBytes(stem + ".mp3", mp3) && mp3.size() > 4;
    // Both files go whatever the outcome; with ec, a missing MP3 does not throw.
    std::filesystem::remove(stem + ".wav", ec);
    std::filesystem::remove(stem + ".mp3", ec);
    if (ok) return mp3;
    if (problem)
        *problem = "warning: " + encoder.lame + " could not encode " + spec.name + "; it is WAV data";
    return wav;
}

} // namespace art
