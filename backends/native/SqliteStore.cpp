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
// the game holds it for as long as it runs; after this wait we play on without it.
constexpr int kBusyTimeoutMs = 3000;

constexpr const char* kMemoryOnly = "; progress will not be saved this run\n";

enum class Outcome { Ok, Damaged, Foreign, Busy, Failed };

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
// otherwise nothing in the file changes.
Opened openFile(const fs::path& path, bool create, bool forWriting) {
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
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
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
    Opened opened = openFile(file, true, true);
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
    std::ostream& log = *log_;
    std::string problem = writeProblem(file);
    if (!problem.empty()) return readOnly(file, problem);

    Opened opened = openFile(file, false, true);
    if (opened.outcome == Outcome::Damaged || opened.outcome == Outcome::Foreign) {
        std::error_code ec;
        auto aside = moveAside(file, ec);
        if (!aside) {
            log << "settings: " << path_ << whatIsWrong(opened.outcome) << opened.reason
                << ") and cannot be moved aside (" << ec.message() << ")" << kMemoryOnly;
            return;
        }
        log << "settings: " << path_ << whatIsWrong(opened.outcome) << opened.reason << "); moved it to "
            << *aside << " and started a fresh store\n";
        opened = openFile(file, true, true);
        if (opened.outcome != Outcome::Ok) {
            log << "settings: cannot create " << path_ << " (" << opened.reason << ")" << kMemoryOnly;
            return;
        }
    }
    if (opened.outcome == Outcome::Busy) return readOnly(file, "in use by another program: " + opened.reason);
    if (opened.outcome != Outcome::Ok) return readOnly(file, opened.reason);

    db_ = opened.db;
    upsert_ = opened.upsert;
    for (const auto& [key, value] : opened.values) values_.set(key, value);
}

// A store we may not write is still the player's progress: read it from a copy and
// play on with it rather than as a fresh install.
void SqliteStore::readOnly(const fs::path& file, const std::string& problem) {
    std::ostream& log = *log_;
    StoreCopy copy(file);
    if (copy.path().empty()) {
        log << "settings: cannot save to " << path_ << " (" << problem << ") and " << copy.error()
            << kMemoryOnly;
        return;
    }
    Opened opened = openFile(copy.path(), false, false);
    if (opened.outcome == Outcome::Damaged || opened.outcome == Outcome::Foreign) {
        log << "settings: " << path_ << whatIsWrong(opened.outcome) << opened.reason
            << ") and cannot be moved aside (" << problem << ")" << kMemoryOnly;
        return;
    }
    if (opened.outcome != Outcome::Ok) {
        log << "settings: cannot read " << path_ << " (" << opened.reason << ")" << kMemoryOnly;
        return;
    }
    for (const auto& [key, value] : opened.values) values_.set(key, value);
    log << "settings: cannot save to " << path_ << " (" << problem
        << "); playing on with the stored values, but progress will not be saved this run\n";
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
    if (!db_) return;
    unsaved_.insert(key);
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
