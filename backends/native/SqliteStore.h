#pragma once

#include "engine/KeyValueStore.h"

#include <filesystem>
#include <iostream>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The settings store on disk: one SQLite file, every value also held in memory.
//
// open() never fails, so a bad disk cannot stop the game:
// - missing parent folders are created;
// - a damaged file, or one that is not a settings store, is renamed to
//   "<file>.damaged-<n>" (never over an earlier one) and a fresh store is made;
// - if no file can be used (unwritable folder, file held by another program),
//   the store lives in memory for this run and persistent() is false.
// Each of these prints one line on `log`.
//
// The file is held exclusively while the store is open: a second open of the same
// file, in this process or another, gets a memory-only store. Two stores caching
// the same file would silently undo each other's writes.
//
// set() is durable when it returns. Writing the value already held does no I/O.
// A failed write prints one line and the value is kept in memory.
class SqliteStore : public KeyValueStore {
  public:
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& path,
                                             std::ostream& log = std::cerr);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::int32_t> get(const std::string& key) override;
    void set(const std::string& key, std::int32_t value) override;
    std::map<std::string, std::int32_t> all() override;

    // True when writes reach the file; false for the memory-only fallback.
    bool persistent() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

  private:
    SqliteStore(std::filesystem::path path, std::ostream& log);

    std::filesystem::path path_;
    std::ostream* log_;
    MemoryStore values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

} // namespace eng
