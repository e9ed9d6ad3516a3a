#pragma once

#include <cstdio>

namespace sdl {

// Holds the process's standard error in a temporary file while a library call that
// may complain runs (the sound and video systems print their own lines when a
// device is missing). restore() puts standard error back and either replays what
// was held or drops it, so a failure can be told in our one line instead.
// Standard error stays as it was when no temporary file can be made.
class StderrCapture {
  public:
    StderrCapture();
    ~StderrCapture(); // restores and replays, unless restore() came first
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    void restore(bool replay);

  private:
    std::FILE* held_ = nullptr;
    int saved_ = -1; // the real standard error, while held
};

} // namespace sdl
