/*
 * Resolves asset names to paths and turns the outcome of a file check or read into a yes or no
 * plus a single printed report. read() and check() differ only in the file call they make; both
 * pass its result to judged(), which words the problem and leaves the printing to reportProblem().
 */
#include "engine/Assets.h"

#include "engine/MessageText.h"

#include <filesystem>
#include <iostream>

namespace eng {

std::string Assets::path(const std::string& name) const {
    if (dir_.empty()) return name;
    return (std::filesystem::path(dir_) / name).string();
}

// The limit is so high that size hardly matters here, and a failure is not reported.
bool Assets::exists(const std::string& name) const {
    return checkPlainFile(path(name), static_cast<std::size_t>(-1) / 2).ok();
}

bool Assets::judged(const std::string& name, const std::string& what, const FileRead& r,
                    const std::string& more) {
    if (r.ok()) return true;
    const std::string tail = more.empty() ? "" : "; " + more;
    if (r.missing())
        reportProblem(name, "missing " + what, "no such file in " + dir_ + tail);
    else
        reportProblem(name, "unreadable " + what, r.why() + tail);
    return false;
}

bool Assets::read(const std::string& name, const std::string& what, std::size_t maxBytes,
                  std::vector<std::uint8_t>& out, const std::string& more) {
    return judged(name, what, readPlainFile(path(name), maxBytes, out), more);
}

bool Assets::check(const std::string& name, const std::string& what, std::size_t maxBytes,
                   const std::string& more) {
    return judged(name, what, checkPlainFile(path(name), maxBytes), more);
}

void Assets::reportProblem(const std::string& name, const std::string& what, const std::string& why) {
    // The key is the name alone, so a later failure of the same file for another reason stays
    // unprinted.
    if (!reported_.insert(name).second) return;
    std::cerr << "makeover: " << what << " " << printable(name) << ": " << printable(why) << "\n";
}

} // namespace eng
