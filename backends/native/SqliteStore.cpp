#include "backends/native/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace eng {

namespace {

// Long enough to ride out a tool glancing at the file, short enough not to stall
// the main thread for long when another copy of the game holds it.
constexpr int kBusyTimeoutMs = 200;

enum class Outcome { Ok, Damaged, Failed };

struct Opened {
    Outcome outcome = Outcome::Failed;
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::map<std::string, std::int32_t> values;
};

// Only these say the bytes themselves are bad. Anything else (busy, I/O, no
// permission) may be a healthy store we just cannot reach, and must be left alone.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement and keeps the first column of its first row.
int firstText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out = text ? text : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

int loadValues(sqlite3* db, std::map<std::string, std::int32_t>& values) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
        // Rows we could never have written are skipped rather than failing the store.
        if (!key || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER ||
            value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            continue;
        values.emplace(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))),
                       static_cast<std::int32_t>(value));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Opened openFile(const fs::path& path) {
    Opened result;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, std::string reason) {
        result.outcome = isDamage(code) ? Outcome::Damaged : Outcome::Failed;
        // SQLite's check reports span lines; the message must stay one line.
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        result.reason = std::move(reason);
        sqlite3_finalize(result.upsert);
        result.upsert = nullptr;
        sqlite3_close(db);
        return std::move(result);
    };
    if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Exclusive locking: our values are cached in memory, so a second writer on the
    // same file would be silently undone; better it is refused at open. It also keeps
    // the WAL index in heap memory, so no -shm file and no shared-memory needs.
    //
    // WAL with synchronous=FULL: every commit appends to the log and fsyncs it, and
    // that fsync is the commit. A kill or power cut at any point leaves either the old
    // or the new value; a torn tail fails its checksum and is ignored. The default
    // rollback journal commits by deleting a file, which is not durable until the
    // folder is synced too, and costs more syncs per write.
    std::string mode;
    if ((rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (rc = firstText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db));
    // Some file systems refuse WAL; then the journal's deletion must be synced too.
    const char* sync = mode == "wal" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA";
    if ((rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db));

    // A file can open and read fine yet be broken where only a later write looks
    // (a bad free list, say); check it all now while setting it aside is cheap.
    std::string check;
    if ((rc = firstText(db, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (check != "ok") return fail(SQLITE_CORRUPT, check);

    const char* schema = "CREATE TABLE IF NOT EXISTS settings("
                         "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
    if ((rc = sqlite3_exec(db, schema, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db));
    if ((rc = loadValues(db, result.values)) != SQLITE_OK) {
        // A readable database whose "settings" table has another shape is not ours
        // to write into; setting it aside keeps it intact.
        return fail((rc & 0xff) == SQLITE_ERROR ? SQLITE_NOTADB : rc, sqlite3_errmsg(db));
    }
    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &result.upsert, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));

    result.outcome = Outcome::Ok;
    result.db = db;
    return result;
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames the file (and any journal SQLite left beside it, so that it cannot be
// replayed into the fresh store) to the first "<file>.damaged-<n>" not yet taken.
std::optional<fs::path> moveAside(const fs::path& path, std::error_code& ec) {
    for (int n = 1;; ++n) {
        fs::path aside = path;
        aside += ".damaged-" + std::to_string(n);
        if (present(aside)) continue;
        fs::rename(path, aside, ec);
        if (ec) return std::nullopt;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            fs::path side = path;
            side += suffix;
            if (!present(side)) continue;
            fs::path sideAside = aside;
            sideAside += suffix;
            std::error_code sideError;
            fs::rename(side, sideAside, sideError);
            if (sideError) fs::remove(side, sideError);
        }
        return aside;
    }
}

} // namespace

SqliteStore::SqliteStore(fs::path path, std::ostream& log) : path_(std::move(path)), log_(&log) {}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& path, std::ostream& log) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, log));
    const char* memoryOnly = "; progress will not be saved this run\n";

    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            log << "settings: cannot create folder " << path.parent_path() << " (" << ec.message() << ")"
                << memoryOnly;
            return store;
        }
    }

    Opened opened = openFile(path);
    if (opened.outcome == Outcome::Damaged) {
        auto aside = moveAside(path, ec);
        if (!aside) {
            log << "settings: " << path << " is damaged (" << opened.reason << ") and cannot be moved aside ("
                << ec.message() << ")" << memoryOnly;
            return store;
        }
        log << "settings: " << path << " is damaged (" << opened.reason << "); moved it to " << *aside
            << " and started a fresh store\n";
        opened = openFile(path);
    }
    if (opened.outcome != Outcome::Ok) {
        log << "settings: cannot open " << path << " (" << opened.reason << ")" << memoryOnly;
        return store;
    }

    store->db_ = opened.db;
    store->upsert_ = opened.upsert;
    for (const auto& [key, value] : opened.values) store->values_.set(key, value);
    return store;
}

std::optional<std::int32_t> SqliteStore::get(const std::string& key) {
    return values_.get(key);
}

std::map<std::string, std::int32_t> SqliteStore::all() {
    return values_.all();
}

void SqliteStore::set(const std::string& key, std::int32_t value) {
    if (values_.get(key) == value) return;
    values_.set(key, value);
    if (!db_) return;

    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_int(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        *log_ << "settings: could not save \"" << key << "\" = " << value << " to " << path_ << " ("
              << sqlite3_errmsg(db_) << "); it is kept for this run only\n";
    }
    sqlite3_reset(upsert_);
}

} // namespace eng
