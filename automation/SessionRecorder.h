#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace eng {
class GameLoop;
struct InputEvent;
} // namespace eng

namespace automation {

// A design point's coordinate as a script writes it: plain decimal, no exponent, the
// fewest digits that read back as the same float (so a replay meets the same point),
// kept within what a script may name.
std::string scriptNumber(float v);
// The script command that delivers `in` in one frame: press, move, release or cancel
// X Y, or key back.
std::string inputCommand(const eng::InputEvent& in);

// Writes the player's input as a scenario script: each input becomes the command
// that delivers it in one frame, after a wait for the frames since the last one.
// The script begins by setting every stored key as the session found it, so it
// replays the same from a fresh store, and ends with checks of the session's final
// scene and stored keys, so a headless replay that ends anywhere else fails. The
// window writes it to a file, the browser keeps it for the page: the same text.
class SessionRecorder {
  public:
    // One line of the session: the frames run before it, and its command.
    struct Entry {
        std::uint64_t frame = 0;
        std::string command;
    };

    // `replay` names the script in its first line's replay command.
    SessionRecorder(std::ostream& out, std::uint32_t seed, const std::string& replay);
    bool ok() const;
    // The store before the first frame.
    void start(const std::map<std::string, std::int32_t>& keys);
    // From now on each input `loop` delivers is written down as it goes in.
    void listenTo(eng::GameLoop& loop);
    // `frame` is the number of frames run before the one the input is delivered in.
    void input(std::uint64_t frame, const eng::InputEvent& in);
    // Background and foreground take no frame of their own.
    void event(std::uint64_t frame, const std::string& command);
    void finish(std::uint64_t frames, const std::string& scene,
                const std::map<std::string, std::int32_t>& keys);
    // What finish would write, to another stream, the recording going on.
    void writeEnding(std::ostream& out, std::uint64_t frames, const std::string& scene,
                     const std::map<std::string, std::int32_t>& keys) const;
    // Every input and event so far, in order (the page's checks replay them).
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    void write(std::uint64_t frame, const std::string& command);
    void waitUntil(std::uint64_t frame);
    std::ostream& out_;
    std::vector<Entry> entries_;
    std::uint64_t written_ = 0; // frames the script has run so far
};

} // namespace automation
