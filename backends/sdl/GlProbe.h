#pragma once

#include <optional>
#include <string>

namespace sdl {

// The name of the OpenGL renderer the display offers ("llvmpipe (LLVM 15.0.6, 256
// bits)", "NVIDIA GeForce ..."), asked in a short-lived child process so that this
// one never loads the driver: a software GL keeps a shader compiler of about 80 MB
// resident once loaded, even after its context is gone. Empty when the display offers
// no GL, or the child does not answer within a few seconds. Call before SDL_Init.
std::optional<std::string> probeGlRenderer();

// GL drawn by the processor: Mesa's llvmpipe, softpipe and swrast.
bool softwareGl(const std::string& renderer);

} // namespace sdl
