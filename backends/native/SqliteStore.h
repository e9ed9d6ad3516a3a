#pragma once

#include "engine/KeyValueStore.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The settings store on disk: one SQLite file, every value also held in memory.
//
// open() never fails, so a bad disk cannot stop the game:
// - the path is always a file (":memory:" and "file:" names too); missing parent
//   folders are created;
// - a file is checked to be ours (the settings table in our shape, or no table yet)
//   before anything changes it; a damaged file or one of another program is renamed
//   byte for byte to "<file>.damaged-<n>" (never over an earlier one) and a fresh
//   store is made;
// - a store that can be read but not written (read-only file or folder, another
//   program holding it past a few seconds' wait) is played with its stored values,
//   and nothing is saved this run;
// - if nothing can be read (no file can be made, a bad file that cannot be moved),
//   the store lives in memory for this run.
// persistent() is false in the last two cases. Each case prints one line on `log`
// naming the file and the cause.
//
// The file is held exclusively while the store is open: a second open of the same
// file, in this process or another, does not write it. Two stores caching the same
// file would silently undo each other's writes.
//
// set() and forget() are durable when they return. Writing the value already held does no I/O.
// A failed write (a full disk) is said once, until writing works again; the values
// are kept in memory and saved with the next write that succeeds.
class SqliteStore : public KeyValueStore {
  public:
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& path,
                                             std::ostream& log = std::cerr);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::int32_t> get(const std::string& key) override;
    void set(const std::string& key, std::int32_t value) override;
    void forget(const std::string& key) override;
    std::map<std::string, std::int32_t> all() override;

    // True when writes reach the file.
    bool persistent() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

  private:
    SqliteStore(std::filesystem::path path, std::ostream& log);
    void openExisting(const std::filesystem::path& file);
    void readOnly(const std::filesystem::path& file, const std::string& problem);
    void saveUnsaved();

    std::filesystem::path path_;
    std::ostream* log_;
    MemoryStore values_;
    std::set<std::string> unsaved_; // held (or forgotten) in memory, not yet so in the file
    bool failing_ = false;          // the last write failed and was reported
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr; // made at the first forget
};

} // namespace eng
