#include "backends/native/SqliteStore.h"

#include "backends/native/DataPath.h"
#include "backends/native/StoreFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace eng {

namespace {

// Long enough to ride out a tool or a backup glancing at the file. Another copy of
// the game, or an idle sqlite3 session, holds it for as long as it runs; after this
// wait we play on without it and try again, without waiting, at each later write.
constexpr int kBusyTimeoutMs = 3000;

constexpr const char* kMemoryOnly = "; progress will not be saved this run\n";

// ReadOnly: sound and ours, but SQLite will not write it.
enum class Outcome { Ok, Damaged, Foreign, Busy, ReadOnly, Failed };

struct Opened {
    Outcome outcome = Outcome::Failed;
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::map<std::string, std::int32_t> values;
};

// Only these say the bytes themselves are bad. Anything else (busy, I/O, no
// permission) may be a healthy store we just cannot reach, and must be left alone.
Outcome classify(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Outcome::Damaged;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Outcome::Busy;
    return Outcome::Failed;
}

std::string text(sqlite3_stmt* stmt, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

// Runs a statement and calls row for each row it returns.
template <class Row> int eachRow(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        row(stmt);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Keeps the first column of the first row.
int firstText(sqlite3* db, const char* sql, std::string& out) {
    bool first = true;
    return eachRow(db, sql, [&](sqlite3_stmt* stmt) {
        if (first) out = text(stmt, 0);
        first = false;
    });
}

// Ours is the settings table in the shape we make and nothing else, or no table yet.
// Reading the schema is the first read of the file, so it also finds bad bytes and locks.
struct Schema {
    bool ours = true;
    bool hasTable = false;
    std::string why;
};

int readSchema(sqlite3* db, Schema& schema) {
    int rc = eachRow(db, "SELECT type, name, tbl_name FROM sqlite_master", [&](sqlite3_stmt* stmt) {
        const std::string type = text(stmt, 0), name = text(stmt, 1), table = text(stmt, 2);
        if (type == "table" && name == "settings")
            schema.hasTable = true;
        else if (!(type == "index" && table == "settings" && name.rfind("sqlite_autoindex_", 0) == 0))
            schema.ours = false;
    });
    if (!schema.ours) schema.why = "it holds tables of another program";
    if (rc != SQLITE_OK || !schema.ours || !schema.hasTable) return rc;
    struct Column {
        std::string name, type;
        int notNull, key;
        bool operator==(const Column&) const = default;
    };
    const std::vector<Column> ourShape = {{"key", "TEXT", 1, 1}, {"value", "INTEGER", 1, 0}};
    std::vector<Column> shape;
    rc = eachRow(db, "PRAGMA table_info(settings)", [&](sqlite3_stmt* stmt) {
        shape.push_back(
            {text(stmt, 1), text(stmt, 2), sqlite3_column_int(stmt, 3), sqlite3_column_int(stmt, 5)});
    });
    if (rc == SQLITE_OK && shape != ourShape) {
        schema.ours = false;
        schema.why = "its settings table has another shape";
    }
    return rc;
}

int loadValues(sqlite3* db, std::map<std::string, std::int32_t>& values) {
    return eachRow(db, "SELECT key, value FROM settings", [&](sqlite3_stmt* stmt) {
        const sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
        // Rows we could never have written are skipped rather than failing the store.
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER ||
            value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return;
        values.emplace(text(stmt, 0), static_cast<std::int32_t>(value));
    });
}

// Opens the store at path (made when `create`), checks that it is ours and sound,
// and reads its values. forWriting also makes it ready to write and keeps it open;
// otherwise nothing in the file changes. busyMs is how long a lock is waited for.
Opened openFile(const fs::path& path, bool create, bool forWriting, int busyMs) {
    Opened result;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    auto fail = [&](Outcome outcome, std::string reason) {
        result.outcome = outcome;
        // SQLite's check reports span lines; the message must stay one line.
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        result.reason = std::move(reason);
        sqlite3_finalize(result.upsert);
        result.upsert = nullptr;
        sqlite3_close(db);
        return std::move(result);
    };
    auto failed = [&](int code) { return fail(classify(code), sqlite3_errmsg(db)); };
    if (rc != SQLITE_OK) return fail(classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);
    // Until the file is known to be ours nothing may change it, not even the
    // checkpoint SQLite makes when it closes a file in WAL mode.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Exclusive locking: our values are cached in memory, so a second writer on the
    // same file would be silently undone; better it is refused at open. It also keeps
    // the WAL index in heap memory, so no -shm file and no shared-memory needs.
    if ((rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);
    Schema schema;
    if ((rc = readSchema(db, schema)) != SQLITE_OK) return failed(rc);
    if (!schema.ours) return fail(Outcome::Foreign, schema.why);

    // A file can open and read fine yet be broken where only a later write looks
    // (a bad free list, say); check it all now while setting it aside is cheap.
    std::string check;
    if ((rc = firstText(db, "PRAGMA quick_check", check)) != SQLITE_OK) return failed(rc);
    if (check != "ok") return fail(Outcome::Damaged, check);

    if (forWriting) {
        // SQLite reads some files it refuses to write (a header of a newer format, say),
        // and would only say so at the first write; find out now.
        if (sqlite3_db_readonly(db, "main") == 1) return fail(Outcome::ReadOnly, "SQLite may only read it");
        // WAL with synchronous=FULL: every commit appends to the log and fsyncs it, and
        // that fsync is the commit. A kill or power cut at any point leaves either the
        // old or the new value; a torn tail fails its checksum and is ignored. The
        // default rollback journal commits by deleting a file, which is not durable
        // until the folder is synced too, and costs more syncs per write.
        std::string mode;
        if ((rc = firstText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return failed(rc);
        // Some file systems refuse WAL; then the journal's deletion must be synced too.
        const char* sync = mode == "wal" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA";
        if ((rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
        const char* table = "CREATE TABLE IF NOT EXISTS settings("
                            "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
        if ((rc = sqlite3_exec(db, table, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
        schema.hasTable = true;
    }
    if (schema.hasTable && (rc = loadValues(db, result.values)) != SQLITE_OK) return failed(rc);
    if (!forWriting) {
        sqlite3_close(db);
        result.outcome = Outcome::Ok;
        return result;
    }
    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &result.upsert, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    // Ours from now on: closing may fold the log back into the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    result.outcome = Outcome::Ok;
    result.db = db;
    return result;
}

const char* whatIsWrong(Outcome outcome) {
    return outcome == Outcome::Damaged ? " is damaged (" : " is not a settings store of this game (";
}

bool isBad(Outcome outcome) {
    return outcome == Outcome::Damaged || outcome == Outcome::Foreign;
}

// A file that is not SQLite's at all: SQLite would take a short one as an empty
// database and overwrite it.
Opened notSqlite(const fs::path& file) {
    Opened verdict;
    verdict.outcome = Outcome::Ok;
    const StoreHeader header = readHeader(file);
    if (header.readable && header.size > 0 && !header.sqlite) {
        verdict.outcome = Outcome::Damaged;
        verdict.reason = "it is not an SQLite database";
    }
    return verdict;
}

// What can be told of a store before SQLite touches it; Ok when it may go to SQLite.
// A rollback journal beside it would be replayed into it at the first read, and a
// header SQLite may only read makes it open a log it never needed: both are judged
// on a copy, so the file is set aside, or played, as it is.
Opened inspect(const fs::path& file) {
    Opened verdict = notSqlite(file);
    const bool readOnly = readHeader(file).writeVersion > 2;
    if (verdict.outcome != Outcome::Ok || !(readOnly || hasJournal(file))) return verdict;
    StoreCopy copy(file);
    if (copy.path().empty()) return verdict;
    Opened checked = notSqlite(copy.path());
    if (checked.outcome == Outcome::Ok) checked = openFile(copy.path(), false, false, 0);
    if (isBad(checked.outcome)) return checked;
    if (readOnly) {
        verdict.outcome = Outcome::ReadOnly;
        verdict.reason = "SQLite may only read it";
    }
    return verdict;
}

// Why SQLite will only read the store, in words that point at the cause.
std::string readOnlyCause(const fs::path& file, const std::string& reason) {
    const StoreHeader header = readHeader(file);
    if (header.writeVersion > 2)
        return "its header is of a newer format that SQLite may read but not write: write version " +
               std::to_string(header.writeVersion);
    return reason;
}

// Sets a damaged or foreign file aside and puts a fresh store in its place; `opened`
// becomes the fresh store. False (said) when that cannot be done.
bool replaceBad(const fs::path& file, const fs::path& shown, std::ostream& log, Opened& opened) {
    std::error_code ec;
    auto aside = moveAside(file, ec);
    if (!aside) {
        log << "settings: " << shown << whatIsWrong(opened.outcome) << opened.reason
            << ") and cannot be moved aside (" << ec.message() << ")" << kMemoryOnly;
        return false;
    }
    log << "settings: " << shown << whatIsWrong(opened.outcome) << opened.reason << "); moved it to "
        << *aside << " and started a fresh store\n";
    opened = openFile(file, true, true, kBusyTimeoutMs);
    if (opened.outcome != Outcome::Ok) {
        log << "settings: cannot create " << shown << " (" << opened.reason << ")" << kMemoryOnly;
        return false;
    }
    return true;
}

} // namespace

SqliteStore::SqliteStore(fs::path path, std::ostream& log) : path_(std::move(path)), log_(&log) {}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& path, std::ostream& log) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, log));
    const fs::path file = fileOnlyPath(path);

    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status)) {
        if (fs::is_regular_file(status))
            store->openExisting(file);
        else
            log << "settings: " << path << " is not a file" << kMemoryOnly;
        return store;
    }
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            log << "settings: cannot create folder " << file.parent_path() << " (" << ec.message() << ")"
                << kMemoryOnly;
            return store;
        }
    }
    Opened opened = openFile(file, true, true, kBusyTimeoutMs);
    if (opened.outcome != Outcome::Ok) {
        const std::string problem = writeProblem(file);
        log << "settings: cannot create " << path << " (" << (problem.empty() ? opened.reason : problem)
            << ")" << kMemoryOnly;
        return store;
    }
    store->db_ = opened.db;
    store->upsert_ = opened.upsert;
    return store;
}

void SqliteStore::openExisting(const fs::path& file) {
    std::string problem = writeProblem(file);
    if (!problem.empty()) return readOnly(file, problem, false);

    Opened opened = inspect(file);
    if (opened.outcome == Outcome::Ok) opened = openFile(file, false, true, kBusyTimeoutMs);
    if (isBad(opened.outcome) && !replaceBad(file, path_, *log_, opened)) return;
    if (opened.outcome == Outcome::Busy)
        return readOnly(file, "in use by another program: " + opened.reason, true);
    if (opened.outcome == Outcome::ReadOnly) return readOnly(file, readOnlyCause(file, opened.reason), false);
    if (opened.outcome != Outcome::Ok) return readOnly(file, opened.reason, false);

    db_ = opened.db;
    upsert_ = opened.upsert;
    for (const auto& [key, value] : opened.values) values_.set(key, value);
}

// A store we may not write is still the player's progress: read it from a copy and
// play on with it rather than as a fresh install. A store another program holds
// (`retry`) is tried again at each write, so the values land once it lets go.
void SqliteStore::readOnly(const fs::path& file, const std::string& problem, bool retry) {
    std::ostream& log = *log_;
    StoreCopy copy(file);
    if (copy.path().empty()) {
        log << "settings: cannot save to " << path_ << " (" << problem << ") and " << copy.error()
            << kMemoryOnly;
        return;
    }
    // The copy is ours to change: only its first bytes need checking before SQLite.
    Opened opened = notSqlite(copy.path());
    if (opened.outcome == Outcome::Ok) opened = openFile(copy.path(), false, false, 0);
    if (isBad(opened.outcome)) {
        log << "settings: " << path_ << whatIsWrong(opened.outcome) << opened.reason
            << ") and cannot be moved aside (" << problem << ")" << kMemoryOnly;
        return;
    }
    if (opened.outcome != Outcome::Ok) {
        log << "settings: cannot read " << path_ << " (" << opened.reason << ")" << kMemoryOnly;
        return;
    }
    for (const auto& [key, value] : opened.values) values_.set(key, value);
    // Only a store whose values we hold may be taken back: values of a fresh start
    // would be written over the player's.
    retrying_ = retry;
    if (retry)
        log << "settings: cannot save to " << path_ << " now (" << problem
            << "); playing on with the stored values, which are saved if it lets go during this run\n";
    else
        log << "settings: cannot save to " << path_ << " (" << problem
            << "); playing on with the stored values, but progress will not be saved this run\n";
}

// Tries, without waiting, to take back the store another program held at opening.
bool SqliteStore::retake() {
    const fs::path file = fileOnlyPath(path_);
    if (!writeProblem(file).empty()) return false;
    std::error_code ec;
    const bool gone = !fs::exists(fs::symlink_status(file, ec));
    Opened opened = gone ? Opened{} : inspect(file);
    if (gone)
        opened = openFile(file, true, true, 0);
    else if (opened.outcome == Outcome::Ok)
        opened = openFile(file, false, true, 0);
    if (opened.outcome == Outcome::Busy) return false;
    retrying_ = false;
    bool fresh = gone;
    if (isBad(opened.outcome)) {
        if (!replaceBad(file, path_, *log_, opened)) return false;
        fresh = true;
    }
    if (opened.outcome != Outcome::Ok) {
        *log_ << "settings: cannot save to " << path_ << " ("
              << (opened.outcome == Outcome::ReadOnly ? readOnlyCause(file, opened.reason) : opened.reason)
              << ")" << kMemoryOnly;
        return false;
    }
    db_ = opened.db;
    upsert_ = opened.upsert;
    // A fresh file gets every value held. Else only those played since are written,
    // and what the other program saved meanwhile under other keys is taken up, so
    // neither undoes the other.
    if (fresh)
        for (const auto& entry : values_.all()) unsaved_.insert(entry.first);
    else
        for (const auto& [key, value] : opened.values)
            if (!unsaved_.count(key)) values_.set(key, value);
    *log_ << "settings: " << path_ << " is free again; progress is saved from now on\n";
    return true;
}

std::optional<std::int32_t> SqliteStore::get(const std::string& key) {
    return values_.get(key);
}

std::map<std::string, std::int32_t> SqliteStore::all() {
    return values_.all();
}

void SqliteStore::set(const std::string& key, std::int32_t value) {
    if (values_.get(key) == value && !unsaved_.count(key)) return;
    values_.set(key, value);
    if (!db_ && !retrying_) return;
    unsaved_.insert(key);
    if (!db_ && !retake()) return;
    saveUnsaved();
}

void SqliteStore::forget(const std::string& key) {
    if (!values_.get(key) && !unsaved_.count(key)) return;
    values_.forget(key);
    if (!db_) return;
    unsaved_.insert(key);
    saveUnsaved();
}

// Writes every value not yet in the file (or deletes it, for a key forgotten), each
// its own durable commit.
void SqliteStore::saveUnsaved() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        const std::string& key = *it;
        const std::optional<std::int32_t> value = values_.get(key);
        if (!value && !delete_ &&
            sqlite3_prepare_v3(db_, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                               &delete_, nullptr) != SQLITE_OK)
            delete_ = nullptr;
        sqlite3_stmt* stmt = value ? upsert_ : delete_;
        bool saved = false;
        std::string why = sqlite3_errmsg(db_);
        if (stmt) {
            sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            if (value) sqlite3_bind_int(stmt, 2, *value);
            saved = sqlite3_step(stmt) == SQLITE_DONE;
            why = saved ? "" : sqlite3_errmsg(db_);
            sqlite3_reset(stmt);
        }
        if (!saved) {
            // A full disk fails every write; one line says it until one succeeds.
            if (!failing_)
                *log_ << "settings: could not save \"" << key << "\" to " << path_ << " (" << why
                      << "); changes are kept for this run and saved once writing works again\n";
            failing_ = true;
            return;
        }
        it = unsaved_.erase(it);
    }
    if (failing_) *log_ << "settings: saving to " << path_ << " works again\n";
    failing_ = false;
}

} // namespace eng
