// The settings store when it cannot be written: read-only files and folders, another
// program holding it, a full disk. The player's progress is never played as a fresh
// install while it can be read, and each trouble is said once.

#include "backends/native/SqliteStore.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using eng::SqliteStore;

namespace {

using namespace storetest;
using StoreAccessTest = StoreFixture;

// Runs body as an unprivileged child with the store's log as its text.
ChildResult unprivileged(const std::function<int(std::ostream& log)>& body) {
    return inChildSaying([&](std::ostringstream& log) { return dropPrivileges() ? body(log) : 90; });
}

TEST_F(StoreAccessTest, ReadOnlyStoreIsPlayedWithItsValues) {
    struct Case {
        const char* name;
        bool killed;         // the last writer was killed: the values live in its log
        fs::perms filePerms; // the store and its log
        fs::perms folderPerms;
        const char* cause;
    };
    using P = fs::perms;
    const P readable = P::owner_read | P::group_read | P::others_read;
    const P writable = readable | P::owner_write | P::group_write | P::others_write;
    const P folderReadable = readable | P::owner_exec | P::group_exec | P::others_exec;
    const Case cases[] = {
        {"read-only file", false, readable, P::all, "the file is read-only"},
        {"read-only file with its log", true, readable, P::all, "the file is read-only"},
        {"read-only folder", false, writable, folderReadable, "is read-only"},
        {"read-only folder with the log", true, writable, folderReadable, "is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / c.name;
        const fs::path file = folder / "settings.db";
        fs::create_directories(folder);
        fs::permissions(folder, P::all);
        const int status = inChild([&] {
            auto store = SqliteStore::open(file);
            store->set("coin", 700);
            store->set("dress1", 50);
            if (c.killed) raise(SIGKILL);
            return 0;
        });
        ASSERT_EQ(fs::exists(file.string() + "-wal"), c.killed) << status;
        for (const auto& entry : fs::directory_iterator(folder)) fs::permissions(entry.path(), c.filePerms);
        fs::permissions(folder, c.folderPerms);
        const auto before = snapshot(folder);

        ChildResult r = unprivileged([&](std::ostream& log) {
            auto store = SqliteStore::open(file, log);
            if (store->persistent()) return 1;
            if (store->get("coin") != 700 || store->get("dress1") != 50) return 2;
            store->set("coin", 1);
            return store->get("coin") == 1 ? 0 : 3;
        });
        EXPECT_EQ(r.status, 0) << r.said;
        EXPECT_EQ(lineCount(r.said), 1) << r.said;
        EXPECT_NE(r.said.find(file.string()), std::string::npos) << r.said;
        EXPECT_NE(r.said.find(c.cause), std::string::npos) << r.said;
        EXPECT_NE(r.said.find("playing on with the stored values, but progress will not be saved"),
                  std::string::npos)
            << r.said;
        EXPECT_EQ(snapshot(folder), before);

        fs::permissions(folder, P::all);
        EXPECT_EQ(SqliteStore::open(file)->get("coin"), 700);
    }
}

// Header byte 18 (the write version) above 2 is a format SQLite may read but not
// write: the file opens, and every write would be refused.
TEST_F(StoreAccessTest, StoreSqliteMayOnlyReadIsPlayedWithItsValues) {
    {
        auto store = SqliteStore::open(path());
        store->set("coin", 700);
        store->set("dress1", 50);
    }
    {
        std::fstream file(path(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(18);
        file.put('\3');
    }
    const auto before = snapshot(dir_);

    std::ostringstream log;
    {
        auto store = SqliteStore::open(path(), log);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->get("coin"), 700);
        EXPECT_EQ(store->get("dress1"), 50);
        const std::string said = log.str();
        EXPECT_EQ(lineCount(said), 1) << said;
        EXPECT_NE(said.find(path().string()), std::string::npos) << said;
        EXPECT_NE(said.find("write version 3"), std::string::npos) << said;
        EXPECT_NE(said.find("playing on with the stored values, but progress will not be saved"),
                  std::string::npos)
            << said;
        // Play goes on in memory, and no later line promises a save.
        store->set("coin", 1);
        store->set("coin", 2);
        EXPECT_EQ(store->get("coin"), 2);
        EXPECT_EQ(log.str(), said);
    }
    EXPECT_EQ(snapshot(dir_), before);
}

TEST_F(StoreAccessTest, StoreLockedForAMomentIsWaitedFor) {
    SqliteStore::open(path())->set("coin", 321);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        auto store = SqliteStore::open(path());
        char c = store->persistent() ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        usleep(800 * 1000);
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ASSERT_EQ(c, 'y');

    std::ostringstream log;
    auto store = SqliteStore::open(path(), log);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->get("coin"), 321);
    EXPECT_EQ(log.str(), "");
    int status = 0;
    waitpid(holder, &status, 0);
}

TEST_F(StoreAccessTest, StoreHeldElsewhereIsLeftAlone) {
    auto holder = SqliteStore::open(path());
    holder->set("coin", 10);

    std::ostringstream log;
    {
        auto second = SqliteStore::open(path(), log);
        EXPECT_FALSE(second->persistent());
        EXPECT_EQ(second->get("coin"), 10);
        second->set("coin", 99);
    }
    EXPECT_EQ(lineCount(log.str()), 1) << log.str();
    EXPECT_NE(log.str().find("in use by another program"), std::string::npos) << log.str();
    EXPECT_FALSE(fs::exists(path().string() + ".damaged-1"));

    holder.reset();
    EXPECT_EQ(SqliteStore::open(path())->get("coin"), 10);
}

// An idle sqlite3 session on the store, in another process: having read the file in
// WAL mode, it keeps a shared lock on it until it quits, which is far past the wait at
// opening. The values played meanwhile land once it lets go.
TEST_F(StoreAccessTest, StoreIsTakenBackWhenAnotherProgramLetsGo) {
    {
        auto store = SqliteStore::open(path());
        store->set("coin", 100);
        store->set("dress1", 50);
    }
    int ready[2], quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    const pid_t session = fork();
    if (session == 0) {
        close(ready[0]);
        close(quit[1]);
        sqlite3* db = nullptr;
        char c = 'n';
        if (sqlite3_open(path().c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK)
            c = 'y';
        if (write(ready[1], &c, 1) != 1 || read(quit[0], &c, 1) != 1) _exit(1);
        // Its last act: a value of its own, under a key the game does not touch.
        sqlite3_exec(db, "UPDATE settings SET value = 80 WHERE key = 'dress1'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (write(ready[1], &c, 1) != 1) _exit(1);
        _exit(0);
    }
    close(ready[1]);
    close(quit[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    std::ostringstream log;
    auto store = SqliteStore::open(path(), log);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->get("coin"), 100);
    const std::string atOpen = log.str();
    EXPECT_EQ(lineCount(atOpen), 1) << atOpen;
    EXPECT_NE(atOpen.find("in use by another program"), std::string::npos) << atOpen;
    EXPECT_NE(atOpen.find("if it lets go"), std::string::npos) << atOpen;

    // Still held: kept in memory, and nothing more is said.
    store->set("coin", 150);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log.str(), atOpen);

    // The session quits; the next write takes the store back and saves what was
    // played, keeping what the session saved.
    ASSERT_EQ(write(quit[1], "q", 1), 1);
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    int status = 0;
    waitpid(session, &status, 0);
    close(ready[0]);
    close(quit[1]);
    store->set("dress2", 60);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->get("dress1"), 80);
    EXPECT_EQ(lineCount(log.str()), 2) << log.str();
    EXPECT_NE(log.str().find("saved from now on"), std::string::npos) << log.str();
    store->set("coin", 200);
    EXPECT_EQ(lineCount(log.str()), 2) << log.str();
    store.reset();

    std::ostringstream again;
    store = SqliteStore::open(path(), again);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->all(),
              (std::map<std::string, std::int32_t>{{"coin", 200}, {"dress1", 80}, {"dress2", 60}}));
    EXPECT_EQ(again.str(), "");
}

// A file size limit makes writes fail the way a full disk does.
void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(StoreAccessTest, FailedWriteIsReportedAndKeptInMemory) {
    SqliteStore::open(path())->set("coin", 1);

    const int status = inChild([&] {
        std::ostringstream log;
        auto store = SqliteStore::open(path(), log);
        limitFileSize(4096);
        store->set("coin", 2);
        if (store->get("coin") != 2) return 1;
        if (lineCount(log.str()) != 1 || log.str().find("coin") == std::string::npos) return 2;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ostringstream log;
    auto store = SqliteStore::open(path(), log);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->get("coin"), 1);
    EXPECT_EQ(log.str(), "");
}

TEST_F(StoreAccessTest, FullDiskIsSaidOnceUntilAWriteWorks) {
    SqliteStore::open(path())->set("coin", 1);

    ChildResult r = inChildSaying([&](std::ostringstream& log) {
        auto store = SqliteStore::open(path(), log);
        limitFileSize(4096);
        for (int i = 0; i < 200; ++i) store->set("key" + std::to_string(i), i);
        if (lineCount(log.str()) != 1) return 1;
        // Room again: the next write saves everything kept since.
        limitFileSize(RLIM_INFINITY);
        store->set("coin", 2);
        if (lineCount(log.str()) != 2) return 2;
        // And a new shortage is said again.
        limitFileSize(fs::file_size(path().string() + "-wal"));
        for (int i = 0; i < 50; ++i) store->set("more" + std::to_string(i), i);
        return lineCount(log.str()) == 3 ? 0 : 3;
    });
    EXPECT_EQ(r.status, 0);

    auto store = SqliteStore::open(path());
    EXPECT_EQ(store->get("coin"), 2);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(store->get("key" + std::to_string(i)), i) << i;
}

} // namespace
