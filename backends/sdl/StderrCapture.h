#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace sdl {

// Holds the process's standard error in a temporary file while a library call that
// may complain runs (the sound and video systems print their own lines when a
// device is missing, the MP3 decoder at every damaged frame). restore() puts standard
// error back and either replays what was held or drops it, so a failure can be told
// in our one line instead; take() drops it too and hands back what was said.
// Standard error stays as it was when no temporary file can be made.
class StderrCapture {
  public:
    StderrCapture();
    ~StderrCapture(); // restores and replays, unless restore() or take() came first
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    void restore(bool replay);
    // Restores without replaying; returns the first maxBytes bytes that were held.
    std::string take(std::size_t maxBytes = 4096);

  private:
    void putBack();

    std::FILE* held_ = nullptr;
    int saved_ = -1; // the real standard error, while held
};

} // namespace sdl
