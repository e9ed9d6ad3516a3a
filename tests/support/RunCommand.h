#pragma once

#include <sys/wait.h>

#include <cstdio>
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

} // namespace testsupport
