#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

namespace sdl {

// Writes the player's input as a scenario script: each input becomes the command
// that delivers it in one frame, after a wait for the frames since the last one.
// The script begins by setting every stored key as the session found it, so it
// replays the same from a fresh store, and ends with checks of the session's final
// scene and stored keys, so a headless replay that ends anywhere else fails.
class SessionRecorder {
  public:
    SessionRecorder(const std::string& path, std::uint32_t seed);
    bool ok() const { return static_cast<bool>(out_); }
    // The store before the first frame.
    void start(const std::map<std::string, std::int32_t>& keys);
    // `frame` is the number of frames run before the one the input is delivered in.
    void input(std::uint64_t frame, const std::string& command);
    // Background and foreground take no frame of their own.
    void event(std::uint64_t frame, const std::string& command);
    void finish(std::uint64_t frames, const std::string& scene,
                const std::map<std::string, std::int32_t>& keys);

  private:
    void waitUntil(std::uint64_t frame);
    void writeKeys(const char* command, const std::map<std::string, std::int32_t>& keys);
    std::ofstream out_;
    std::uint64_t written_ = 0; // frames the script has run so far
};

} // namespace sdl
