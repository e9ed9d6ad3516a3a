#include "engine/Assets.h"

#include <filesystem>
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

void Assets::reportProblem(const std::string& name, const std::string& what, const std::string& why) {
    if (!reported_.insert(name).second) return;
    std::cerr << "makeover: " << what << " " << name << ": " << why << "\n";
}

} // namespace eng
