#include "engine/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace eng {

std::string Assets::path(const std::string& name) const {
    if (dir_.empty()) return name;
    return (std::filesystem::path(dir_) / name).string();
}

bool Assets::exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path(name), ec);
}

bool Assets::readFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.clear();
    char buf[1 << 16];
    while (out.size() <= maxBytes && (in.read(buf, sizeof buf) || in.gcount() > 0))
        out.insert(out.end(), buf, buf + std::min<std::size_t>(in.gcount(), maxBytes + 1 - out.size()));
    return !in.bad();
}

void Assets::reportProblem(const std::string& name, const std::string& what, const std::string& why) {
    if (!reported_.insert(name).second) return;
    std::cerr << "makeover: " << what << " " << name << ": " << why << "\n";
}

} // namespace eng
