#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace eng {

// Where asset files live, and the once-per-file report of a missing or broken one.
class Assets {
  public:
    explicit Assets(std::string dir) : dir_(std::move(dir)) {}
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Reads a whole file, but never more than maxBytes + 1 bytes, so that an oversized
    // file is told apart without reading it all. False when it cannot be opened.
    static bool readFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out);
    // Prints "makeover: <what> <name>: <why>" on stderr the first time a file fails.
    void reportProblem(const std::string& name, const std::string& what, const std::string& why);
    const std::set<std::string>& problems() const { return reported_; }

  private:
    std::string dir_;
    std::set<std::string> reported_;
};

} // namespace eng
