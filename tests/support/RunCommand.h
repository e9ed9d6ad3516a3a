#pragma once

#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

struct CommandResult {
    int status = -1; // exit status, -1 when it did not exit normally
    std::string output;
};

// Runs a shell command line of the test's own making; standard error joins the output.
inline CommandResult runCommand(const std::string& command) {
    CommandResult r;
    std::string line = command + " 2>&1";
    FILE* p = popen(line.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs this test binary's `test` again on an X server of its own (desktop/on_display.sh),
// with the leak check off: X and GL libraries leave allocations behind at exit that are
// not ours to free.
inline CommandResult runOnADisplayOfItsOwn(const std::string& test) {
    return runCommand("ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 " + std::string(MAKEOVER_TESTS_DIR) +
                      "/desktop/on_display.sh /proc/" + std::to_string(getpid()) +
                      "/exe --gtest_filter=" + test);
}

// Plays `script` headless from a file of its own, with `options` (seed, fps, ...).
inline CommandResult runScriptText(const std::string& script, const std::string& options) {
    static int made = 0;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("makeover-script-" + std::to_string(getpid()) + "-" + std::to_string(++made) + ".txt");
    std::ofstream(file) << script;
    CommandResult r = runCommand(std::string(MAKEOVER_BINARY) + " --headless " + options + " --assets " +
                                 MAKEOVER_ASSETS_DIR + " --script " + file.string());
    std::filesystem::remove(file);
    return r;
}

} // namespace testsupport
