// kill -9 at random moments: a child writes numbered values and reports each one once
// set() has returned; after every kill the store opens clean, passes SQLite's
// integrity check and holds every value the child reported.

#include "backends/native/SqliteStore.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <iostream>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using eng::SqliteStore;

namespace {

using namespace storetest;
using StoreKillTest = StoreFixture;

constexpr int kKills = 50;
constexpr int kMaxLifeMs = 300; // a child lives 0 to this long: about 8 s for all

// SQLite's full check, on the files exactly as the kill left them.
std::string integrity(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        result = sqlite3_step(stmt) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Writes "v<i>" = i and "last" = i for i from `first` on, reporting each i on `fd`.
[[noreturn]] void writeForever(const fs::path& path, int first, int fd) {
    std::ostringstream log;
    auto store = SqliteStore::open(path, log);
    if (!store->persistent() || !log.str().empty()) _exit(3);
    for (int i = first;; ++i) {
        store->set("v" + std::to_string(i), i);
        store->set("last", i);
        if (write(fd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

// What is wrong with the store after a kill, given the highest value reported written;
// empty when it opens clean and holds them all.
std::string problemAfterKill(const fs::path& path, int reported) {
    if (fs::exists(path)) {
        std::string check = integrity(path);
        if (check != "ok") return "integrity check: " + check;
    }
    std::ostringstream log;
    auto store = SqliteStore::open(path, log);
    if (!store->persistent() || !log.str().empty()) return "the store did not open clean: " + log.str();
    if (store->get("last").value_or(-1) < reported) return "\"last\" is behind what was reported";
    for (int i = 0; i <= reported; ++i)
        if (store->get("v" + std::to_string(i)) != i)
            return "value " + std::to_string(i) + " was reported written and is lost";
    return "";
}

TEST_F(StoreKillTest, EveryReportedWriteSurvivesKill9) {
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> lifeMs(0, kMaxLifeMs);
    int reported = -1; // the highest value any child reported written
    int failures = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            writeForever(path(), reported + 1, fds[1]);
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(lifeMs(random)) * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        for (int i; read(fds[0], &i, sizeof i) == sizeof i;) reported = std::max(reported, i);
        close(fds[0]);

        const std::string problem = problemAfterKill(path(), reported);
        if (!problem.empty()) {
            ++failures;
            ADD_FAILURE() << problem;
        }
        // The next child goes on from what the store holds.
        reported = std::max(reported, SqliteStore::open(path())->get("last").value_or(-1));
    }
    std::cout << "[ figures  ] kill -9 runs: " << kKills << ", values written: " << reported + 1
              << ", failures: " << failures << "\n";
}

} // namespace
