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
#include <cerrno>

namespace sdl {

namespace {

constexpr int kAnswerMs = 5000;

// In the child: writes the renderer's name to `fd` (nothing when there is no GL), then
// holds its connection until `hold` closes: the parent let it go, or is gone.
[[noreturn]] void answer(int fd, int hold) {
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
    close(fd);
    char c;
    while (read(hold, &c, 1) < 0 && errno == EINTR) {
    }
    // No clean-up: the process ends here, and the driver's exit handlers are not ours.
    _exit(0);
}

} // namespace

GlProbe::GlProbe() {
    int answers[2], holds[2];
    if (pipe2(answers, O_CLOEXEC) != 0) return;
    if (pipe2(holds, O_CLOEXEC) != 0) {
        close(answers[0]);
        close(answers[1]);
        return;
    }
    child_ = fork();
    if (child_ == 0) {
        close(answers[0]);
        close(holds[1]);
        answer(answers[1], holds[0]);
    }
    close(answers[1]);
    close(holds[0]);
    if (child_ < 0) {
        close(answers[0]);
        close(holds[1]);
        return;
    }
    hold_ = holds[1];
    std::string name;
    bool whole = false;
    for (;;) {
        pollfd p{answers[0], POLLIN, 0};
        if (poll(&p, 1, kAnswerMs) <= 0) break; // a driver that hangs answers nothing
        std::array<char, 256> buf;
        ssize_t n = read(answers[0], buf.data(), buf.size());
        if (n <= 0) {
            whole = n == 0;
            break;
        }
        name.append(buf.data(), static_cast<std::size_t>(n));
    }
    close(answers[0]);
    if (!whole) {
        kill(child_, SIGKILL);
        release();
    }
    if (whole && !name.empty()) renderer_ = name;
}

GlProbe::~GlProbe() {
    release();
}

void GlProbe::release() {
    if (hold_ >= 0) close(hold_);
    hold_ = -1;
    if (child_ > 0) {
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    child_ = -1;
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
