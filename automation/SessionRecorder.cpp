#include "backends/sdl/SessionRecorder.h"

#include <iomanip>

namespace sdl {

SessionRecorder::SessionRecorder(const std::string& path, std::uint32_t seed) : out_(path) {
    out_ << "# A recorded session. Replay: makeover --headless --seed " << seed << " --script " << path
         << "\n";
}

namespace {
// A key the script can name: one word that does not start a comment.
bool scriptWord(const std::string& key) {
    return !key.empty() && key.find_first_of(" \t\r\n\v\f#") == std::string::npos;
}
} // namespace

void SessionRecorder::writeKeys(const char* command, const std::map<std::string, std::int32_t>& keys) {
    for (const auto& [key, value] : keys) {
        if (scriptWord(key))
            out_ << command << " " << key << " " << value << "\n";
        else
            out_ << "# (a stored key whose name is not one word is left out)\n";
    }
}

void SessionRecorder::start(const std::map<std::string, std::int32_t>& keys) {
    out_ << "# the store as the session found it\n";
    writeKeys("set", keys);
    out_.flush();
}

void SessionRecorder::waitUntil(std::uint64_t frame) {
    if (frame <= written_) return;
    // Whole frames at 60 per second; the runner rounds back to the same count.
    out_ << "wait " << std::setprecision(12) << static_cast<double>(frame - written_) / 60.0 << "\n";
    written_ = frame;
}

void SessionRecorder::input(std::uint64_t frame, const std::string& command) {
    waitUntil(frame);
    out_ << command << "\n";
    out_.flush();
    written_ = frame + 1;
}

void SessionRecorder::event(std::uint64_t frame, const std::string& command) {
    waitUntil(frame);
    out_ << command << "\n";
    out_.flush();
}

void SessionRecorder::finish(std::uint64_t frames, const std::string& scene,
                             const std::map<std::string, std::int32_t>& keys) {
    waitUntil(frames);
    out_ << "# where the session ended\n";
    if (!scene.empty()) out_ << "expect scene " << scene << "\n";
    writeKeys("expect key", keys);
    out_.flush();
}

} // namespace sdl
