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
//   before anything changes it; a damaged file, one that is not SQLite's, or a
//   database of another program is renamed byte for byte, with its journals, to
//   "<file>.damaged-<n>" (never over an earlier one) and a fresh store is made. A
//   journal that SQLite would roll back at the first read is judged on a copy first;
// - a store that can be read but not written (read-only file or folder, a header
//   SQLite may only read) is played with its stored values, and nothing is saved
//   this run: that is known at opening, never promised at a write;
// - a store another program holds past a few seconds' wait is played with its
//   stored values too, and taken back, without waiting, at the first write after it
//   lets go: the values played meanwhile are saved then, and what it saved under
//   other keys is taken up;
// - if nothing can be read (no file can be made, a bad file that cannot be moved),
//   the store lives in memory for this run.
// persistent() is false in the last three cases (until a held store is taken back).
// Each case prints one line on `log` naming the file and the cause; taking a held
// store back prints one more.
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
    void readOnly(const std::filesystem::path& file, const std::string& problem, bool retry);
    bool retake();
    void saveUnsaved();

    std::filesystem::path path_;
    std::ostream* log_;
    MemoryStore values_;
    std::set<std::string> unsaved_; // held (or forgotten) in memory, not yet so in the file
    bool failing_ = false;          // the last write failed and was reported
    bool retrying_ = false;         // another program held the file at opening: try again at writes
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr; // made at the first forget
};

} // namespace eng
