#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace eng {

// The files around a settings store: what SQLite keeps beside it, setting a bad one
// aside, and reading one the game may not write.

// Why the store at `path` cannot be written (or made): the file or its folder is
// read-only, with the system's reason. Empty when both are writable.
std::string writeProblem(const std::filesystem::path& path);

// Renames the file, and the journals SQLite left beside it (so that they cannot be
// replayed into a fresh store), to the first "<file>.damaged-<n>" not yet taken.
// The bytes are kept as they were.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::error_code& ec);

// A private copy of a store and its journals in a fresh temporary folder, removed
// with the object: lets SQLite read a store it may not lock or write.
class StoreCopy {
  public:
    explicit StoreCopy(const std::filesystem::path& original);
    ~StoreCopy();
    StoreCopy(const StoreCopy&) = delete;
    StoreCopy& operator=(const StoreCopy&) = delete;

    // Empty when the copy could not be made; then error() says why.
    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::string error_;
};

} // namespace eng
