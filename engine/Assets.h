#pragma once

#include "engine/PlainFile.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace eng {

// Where asset files live, and the once-per-file report of a missing or broken one.
// Every loader reads its files through read() (or check(), when a library opens the
// file), so only plain files of a bounded size are ever opened.
class Assets {
  public:
    explicit Assets(std::string dir) : dir_(std::move(dir)) {}
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const;
    // A plain file (or a link to one) is there.
    bool exists(const std::string& name) const;

    // Reads the asset whole. When it cannot be read, reports it once, as
    // "missing <what> NAME: no such file in DIR" or "unreadable <what> NAME: is a
    // folder" (or another reason), with `more` after the reason, and returns false.
    bool read(const std::string& name, const std::string& what, std::size_t maxBytes,
              std::vector<std::uint8_t>& out, const std::string& more = {});
    // The same checks and report, without reading.
    bool check(const std::string& name, const std::string& what, std::size_t maxBytes,
               const std::string& more = {});

    // Prints "makeover: <what> <name>: <why>" on stderr the first time a file fails,
    // with control bytes in the name and the reason escaped (eng::printable).
    void reportProblem(const std::string& name, const std::string& what, const std::string& why);
    const std::set<std::string>& problems() const { return reported_; }

  private:
    bool judged(const std::string& name, const std::string& what, const FileRead& r, const std::string& more);

    std::string dir_;
    std::set<std::string> reported_;
};

} // namespace eng
