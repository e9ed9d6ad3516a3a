#pragma once

#include <cstdint>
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

// What the first bytes of a store say, read before SQLite opens it: SQLite takes a
// file too short for its header as an empty database and would overwrite it.
struct StoreHeader {
    bool readable = false;     // the bytes could be read at all
    std::uintmax_t size = 0;   // of the whole file
    bool sqlite = false;       // a whole SQLite header, magic string first
    unsigned writeVersion = 0; // header byte 18: above 2, SQLite may read the file but not write it
};
StoreHeader readHeader(const std::filesystem::path& path);

// A rollback journal beside the store: SQLite would replay it into the file at the
// first read, before anything can check whose file it is.
bool hasJournal(const std::filesystem::path& path);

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
