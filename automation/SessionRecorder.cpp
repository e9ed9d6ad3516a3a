#include "automation/SessionRecorder.h"

#include "automation/Script.h"
#include "engine/GameLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <ostream>

namespace automation {

std::string scriptNumber(float v) {
    // Past the script's reach a touch lands off every node either way.
    const auto reach = static_cast<float>(kMaxCoordinate);
    v = std::isnan(v) || v == 0 ? 0.0f : std::clamp(v, -reach, reach); // no "-0"
    char text[80];
    // The fewest decimals that read back as v; a float needs at most 45 or so (the smallest ones).
    for (int decimals = 0; decimals <= 50; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
        if (static_cast<float>(std::strtod(text, nullptr)) == v) break;
    }
    return text;
}

std::string inputCommand(const eng::InputEvent& in) {
    if (in.key) return "key back";
    const char* name = in.phase == eng::TouchPhase::Began   ? "press"
                       : in.phase == eng::TouchPhase::Moved ? "move"
                       : in.phase == eng::TouchPhase::Ended ? "release"
                                                            : "cancel";
    return std::string(name) + " " + scriptNumber(in.point.x) + " " + scriptNumber(in.point.y);
}

namespace {
// A key the script can name: one word that does not start a comment.
bool scriptWord(const std::string& key) {
    return !key.empty() && key.find_first_of(" \t\r\n\v\f#") == std::string::npos;
}

void writeKeys(std::ostream& out, const char* command, const std::map<std::string, std::int32_t>& keys) {
    for (const auto& [key, value] : keys) {
        if (scriptWord(key))
            out << command << " " << key << " " << value << "\n";
        else
            out << "# (a stored key whose name is not one word is left out)\n";
    }
}

// Whole frames at 60 per second; the runner rounds back to the same count. A wait
// longer than a script may name is cut in waits of a day.
void writeWait(std::ostream& out, std::uint64_t frames) {
    const auto day = static_cast<std::uint64_t>(kMaxSeconds) * 60;
    for (; frames > 0; frames -= std::min(frames, day))
        out << "wait " << std::setprecision(12) << static_cast<double>(std::min(frames, day)) / 60.0 << "\n";
}
} // namespace

SessionRecorder::SessionRecorder(std::ostream& out, std::uint32_t seed, const std::string& replay)
    : out_(out) {
    out_ << "# A recorded session. Replay: makeover --headless --seed " << seed << " --script " << replay
         << "\n";
}

bool SessionRecorder::ok() const {
    return static_cast<bool>(out_);
}

void SessionRecorder::start(const std::map<std::string, std::int32_t>& keys) {
    out_ << "# the store as the session found it\n";
    writeKeys(out_, "set", keys);
    out_.flush();
}

void SessionRecorder::listenTo(eng::GameLoop& loop) {
    loop.setDeliveryObserver([this](std::uint64_t frame, const eng::InputEvent& in) { input(frame, in); });
}

void SessionRecorder::waitUntil(std::uint64_t frame) {
    if (frame <= written_) return;
    writeWait(out_, frame - written_);
    written_ = frame;
}

void SessionRecorder::write(std::uint64_t frame, const std::string& command) {
    waitUntil(frame);
    out_ << command << "\n";
    out_.flush();
    entries_.push_back({frame, command});
}

void SessionRecorder::input(std::uint64_t frame, const eng::InputEvent& in) {
    write(frame, inputCommand(in));
    written_ = frame + 1;
}

void SessionRecorder::event(std::uint64_t frame, const std::string& command) {
    write(frame, command);
}

void SessionRecorder::writeEnding(std::ostream& out, std::uint64_t frames, const std::string& scene,
                                  const std::map<std::string, std::int32_t>& keys) const {
    if (frames > written_) writeWait(out, frames - written_);
    out << "# where the session ended\n";
    if (!scene.empty()) out << "expect scene " << scene << "\n";
    writeKeys(out, "expect key", keys);
}

void SessionRecorder::finish(std::uint64_t frames, const std::string& scene,
                             const std::map<std::string, std::int32_t>& keys) {
    writeEnding(out_, frames, scene, keys);
    written_ = std::max(written_, frames);
    out_.flush();
}

} // namespace automation
