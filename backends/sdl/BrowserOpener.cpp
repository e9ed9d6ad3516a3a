#include "backends/sdl/BrowserOpener.h"

#include "engine/WebAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>
#include <thread>

extern char** environ;

namespace sdl {

void BrowserOpener::open(const std::string& url) {
    // Only plain web addresses: a leading '-' could otherwise read as an option.
    if (std::string why = eng::webAddressProblem(url); !why.empty()) {
        std::cerr << "makeover: not opening a link: " << why << "\n";
        return;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        std::cerr << "makeover: cannot open " << url << ": " << std::strerror(rc) << "\n";
        return;
    }
    // Reap it on the side so the game never waits on the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

} // namespace sdl
