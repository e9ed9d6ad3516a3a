/*
 * Writes a play session out as a script of waits, commands and closing expectations. input() and
 * event() bring the script up to their frame with waitUntil(), then write and flush their line.
 * All share written_, the number of frames the script has covered, so calls are to come in frame
 * order.
 */
#include "backends/sdl/SessionRecorder.h"

#include <iomanip>

namespace sdl {

SessionRecorder::SessionRecorder(const std::string& path, std::uint32_t seed) : out_(path) {
    out_ << "# A recorded session. Replay: makeover --headless --seed " << seed << " --script " << path
         << "\n";
}

void SessionRecorder::waitUntil(std::uint64_t frame) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (frame <= written_) return;
    // Whole frames at 60 per second; the runner rounds back to the same count.
    out_ << "wait " << std::setprecision(12) << static_cast<double>(frame - written_) / 60.0 << "\n";
    written_ = frame;
}

void SessionRecorder::input(std::uint64_t frame, const std::string& command) {
    waitUntil(frame);
    out_ << command << "\n";
    out_.flush();
    // A command uses up its own frame, unlike an event: inputs at frames 10 and 12 leave a wait of
    // one frame between them.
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
    for (const auto& [key, value] : keys) out_ << "expect key " << key << " " << value << "\n";
    out_.flush();
}

} // namespace sdl
