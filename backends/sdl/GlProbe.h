#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace sdl {

// The name of the OpenGL renderer the display offers ("llvmpipe (LLVM 15.0.6, 256
// bits)", "NVIDIA GeForce ..."), asked in a short-lived child process so that this
// one never loads the driver: a software GL keeps a shader compiler of about 80 MB
// resident once loaded, even after its context is gone. Empty when the display offers
// no GL, or the child does not answer within a few seconds. Ask before SDL_Init.
//
// The child keeps its connection to the display until release(): an X server whose
// last client leaves resets, and drops a connection made meanwhile, so the window
// opens its own connection first and lets the child go after.
class GlProbe {
  public:
    GlProbe();
    ~GlProbe(); // releases
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    const std::optional<std::string>& renderer() const { return renderer_; }
    void release();

  private:
    std::optional<std::string> renderer_;
    pid_t child_ = -1;
    int hold_ = -1; // the child waits until this end closes
};

// GL drawn by the processor: Mesa's llvmpipe, softpipe and swrast.
bool softwareGl(const std::string& renderer);

} // namespace sdl
