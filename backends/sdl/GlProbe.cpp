#include "backends/sdl/GlProbe.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace sdl {

namespace {

constexpr int kAnswerMs = 5000;

// In the child: writes the renderer's name to `fd`; nothing when there is no GL.
[[noreturn]] void answer(int fd) {
    // The driver's complaints are the child's own; the parent decides what to say.
    if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = c ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        constexpr unsigned kGlRenderer = 0x1F01;
        if (const unsigned char* name = getString ? getString(kGlRenderer) : nullptr) {
            std::string s(reinterpret_cast<const char*>(name));
            [[maybe_unused]] ssize_t n = write(fd, s.data(), s.size());
        }
    }
    // No clean-up: the process ends here, and the driver's exit handlers are not ours.
    _exit(0);
}

} // namespace

std::optional<std::string> probeGlRenderer() {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(fds[0]);
        answer(fds[1]);
    }
    close(fds[1]);
    std::string name;
    bool whole = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, kAnswerMs) <= 0) break; // a driver that hangs answers nothing
        std::array<char, 256> buf;
        ssize_t n = read(fds[0], buf.data(), buf.size());
        if (n <= 0) {
            whole = n == 0;
            break;
        }
        name.append(buf.data(), static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (!whole) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!whole || name.empty()) return std::nullopt;
    return name;
}

bool softwareGl(const std::string& renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

} // namespace sdl
