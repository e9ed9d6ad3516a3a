/*
 * Runs the SQLite settings store against real files under the fixture's folder and checks the
 * default path worked out from the environment. The store tests typically open a path, write with
 * set, let the store close and open the same path again, so they judge what reached the disk and
 * what was logged. Damaged and foreign files are prepared first, then pass through openAsFresh,
 * and a further open confirms the replacement store. The path tests change environment variables
 * of the whole process, so their fixture saves these beforehand and puts them back afterwards.
 */
#include "backends/native/DataPath.h"
#include "backends/native/SqliteStore.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using eng::SqliteStore;

namespace {

using namespace storetest;
using SqliteStoreTest = StoreFixture;

// Opens the store at file, which must start afresh, writes to it and returns what it said.
std::string openAsFresh(const fs::path& file) {
    std::ostringstream log;
    auto store = SqliteStore::open(file, log);
    // EXPECT rather than ASSERT: googletest's fatal assertions return from the function without a
    // value, which does not compile in one that returns a string.
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->all().empty());
    // Callers reopen the file and look for this 9, so the two must change together.
    store->set("coin", 9);
    // The text is copied before the store is destroyed, so it covers opening and the write but not
    // closing.
    return log.str();
}

TEST_F(SqliteStoreTest, ValuesSurviveReopen) {
    // Keys differing only in case, and one that would break SQL spliced into a query.
    const std::map<std::string, std::int32_t> values = {
        {"coin", 7000},
        {"Coin", 1},
        {"COINS", -5},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"zero", 0},
        {"it's\"; DROP TABLE settings; --", 42},
    };
    // Both opens share this log, so the one check at the end covers the first session as well as
    // the second.
    std::ostringstream log;
    {
        // The inner scope closes this store before the next open; two stores on one path at once
        // would not both be persistent.
        auto store = SqliteStore::open(path(), log);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(store->get("coin"), std::nullopt);
        for (const auto& [key, value] : values) store->set(key, value);
    }
    auto store = SqliteStore::open(path(), log);
    EXPECT_TRUE(store->persistent());
    // Comparing the whole map also catches an extra key, or two keys merged because they differ
    // only in case.
    EXPECT_EQ(store->all(), values);
    EXPECT_EQ(store->get("never"), std::nullopt);
    EXPECT_EQ(log.str(), "");
}

TEST_F(SqliteStoreTest, ValueSurvivesKillRightAfterSet) {
    // SIGKILL ends the child without running destructors, so the values must be on file by the
    // time set returns; closing the store cannot help. The return after raise just satisfies the
    // lambda's type.
    const int status = inChild([&] {
        std::ostringstream log;
        auto store = SqliteStore::open(path(), log);
        store->set("coin", 1234);
        store->set("COINS", -1);
        raise(SIGKILL);
        return 0;
    });
    // A child that ended normally would have closed its store, and the checks below would then
    // prove much less.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    std::ostringstream log;
    auto store = SqliteStore::open(path(), log);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->get("coin"), 1234);
    EXPECT_EQ(store->get("COINS"), -1);
    EXPECT_EQ(log.str(), "");
}

TEST_F(SqliteStoreTest, UnchangedWriteTouchesNoFile) {
    auto store = SqliteStore::open(path());
    store->set("coin", 5);
    // Taken with the store still open and after its first write, so a difference later can come
    // only from the second set.
    const auto before = snapshot(dir_);

    store->set("coin", 5);
    EXPECT_EQ(snapshot(dir_), before);

    // A real change does show in the files, so the comparison above can fail.
    store->set("coin", 6);
    EXPECT_NE(snapshot(dir_), before);
}

TEST_F(SqliteStoreTest, MissingFoldersAreCreated) {
    const fs::path nested = dir_ / "a" / "b" / "settings.db";
    {
        auto store = SqliteStore::open(nested);
        ASSERT_TRUE(store->persistent());
        store->set("coin", 3);
    }
    EXPECT_EQ(SqliteStore::open(nested)->get("coin"), 3);
}

TEST_F(SqliteStoreTest, DamagedFileIsSetAsideAndPlayGoesOn) {
    // Each function gets a path whose folder exists already and must leave a damaged file there.
    // Those that need a real store first make one through SqliteStore::open and spoil it once it
    // is closed.
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
        {"random bytes",
         [](const fs::path& p) {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             writeFile(p, bytes);
         }},
        {"text file", [](const fs::path& p) { writeFile(p, "coin=5\n"); }},
        // Too short for SQLite to find a header in: it would take it as empty.
        {"one byte", [](const fs::path& p) { writeFile(p, "x"); }},
        {"header cut short",
         [](const fs::path& p) {
             // The temporary store closes at the end of this statement, before the file is cut.
             // SQLite's header is 100 bytes long, so 60 leaves it incomplete.
             SqliteStore::open(p)->set("coin", 1);
             fs::resize_file(p, 60);
         }},
        // A format no SQLite of ours can read (header byte 19, the read version).
        {"newer format",
         [](const fs::path& p) {
             SqliteStore::open(p)->set("coin", 1);
             // Opening for both reading and writing keeps the contents; writing alone would
             // truncate the file, and the test would no longer be about one changed byte.
             std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(19);
             file.put('\3');
         }},
        {"database cut short",
         [](const fs::path& p) {
             {
                 auto store = SqliteStore::open(p);
                 for (int i = 0; i < 300; ++i) store->set("key" + std::to_string(i), i);
             }
             // Done after the scope has closed the store, so the size is that of the finished
             // file. The half that stays includes the header, so the damage lies in the missing
             // pages.
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        // Reads never touch the free list, so only a full check finds this one
        // before a later write trips over it.
        {"broken free list",
         [](const fs::path& p) {
             SqliteStore::open(p)->set("coin", 1);
             std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(32);
             // The length is given because the data contains zero bytes that would end a C string.
             // Stored big-endian, the values are trunk page 2147483647, far past the end of this
             // small file, and a count of 1 free page.
             file.write("\x7f\xff\xff\xff\0\0\0\1", 8); // first trunk page, page count
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // Each case has a folder of its own, so the number after ".damaged-" starts at 1 every
        // time.
        const fs::path file = dir_ / name / "settings.db";
        fs::create_directories(file.parent_path());
        damage(file);
        // Read before the store is opened, because opening moves the file to its new name.
        const std::string damaged = readFile(file);
        const fs::path aside = file.string() + ".damaged-1";

        const std::string said = openAsFresh(file);
        // One line has to name both the original file and where it went, so the player can find
        // it.
        EXPECT_EQ(lineCount(said), 1) << said;
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;
        EXPECT_NE(said.find(aside.string()), std::string::npos) << said;
        // Comparing inside EXPECT_TRUE keeps kilobytes of binary data out of the failure message.
        EXPECT_TRUE(readFile(aside) == damaged) << "the damaged file was changed";

        // The replacement must be an ordinary store: it keeps its value and the second open has
        // nothing to report.
        std::ostringstream again;
        EXPECT_EQ(SqliteStore::open(file, again)->get("coin"), 9);
        EXPECT_EQ(again.str(), "");
    }
}

TEST_F(SqliteStoreTest, ForeignDatabaseIsSetAsideByteForByte) {
    struct Foreign {
        const char* name;
        const char* sql;
        bool killed; // the other program was killed mid-write, leaving its log or journal
    };
    // The third case has a proper settings table, and the extra table alone makes it foreign. In
    // the last one, 200 rows of 900 bytes come to about 180 KB against a cache of 2 pages, which
    // forces pages into the file before any commit.
    const Foreign cases[] = {
        {"settings of another shape",
         "CREATE TABLE settings(name TEXT, value TEXT); INSERT INTO settings VALUES('a', 'b')", false},
        {"no settings table",
         "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('x', 3)", false},
        {"our table among others",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
         "CREATE TABLE extra(x); INSERT INTO settings VALUES('coin', 5)",
         false},
        {"another shape, in WAL mode with its log",
         "PRAGMA journal_mode=WAL; CREATE TABLE settings(k, v); INSERT INTO settings VALUES(1, 2)", true},
        // Killed inside a transaction that had spilled pages into the file: the journal
        // is hot, and SQLite would roll it back at the first read.
        {"another shape, with the hot journal of a killed writer",
         "CREATE TABLE settings(k, v); INSERT INTO settings VALUES(1, 2);"
         "PRAGMA cache_size=2; BEGIN;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
         "INSERT INTO settings SELECT i, randomblob(900) FROM n",
         true},
    };
    for (const Foreign& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / c.name / "settings.db";
        fs::create_directories(file.parent_path());
        if (c.killed) {
            // The connection is left open when the child dies. A normal sqlite3_close would clear
            // away the very log or journal the case needs.
            const int status = inChild([&] {
                sqlite3* db = nullptr;
                sqlite3_open(file.c_str(), &db);
                sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr);
                raise(SIGKILL);
                return 0;
            });
            ASSERT_TRUE(WIFSIGNALED(status));
            // Confirms that the kill left something behind. The order matters: file_size throws
            // when there is no journal, as in the WAL case, where the first half is already true.
            ASSERT_TRUE(fs::exists(file.string() + "-wal") || fs::file_size(file.string() + "-journal") > 0);
        } else {
            // Searching backwards from position 0 can match only at the very start, so this
            // rejects a result that begins with "error".
            ASSERT_EQ(sql(file, c.sql).rfind("error", 0), std::string::npos);
        }
        // Taken once the other writer is gone and before the store looks at the file, so it holds
        // the bytes that must survive.
        const auto before = snapshot(file.parent_path());

        const std::string said = openAsFresh(file);
        EXPECT_EQ(lineCount(said), 1) << said;
        EXPECT_NE(said.find("is not a settings store of this game"), std::string::npos) << said;
        EXPECT_NE(said.find(file.string() + ".damaged-1"), std::string::npos) << said;
        // Every file of the other program is kept with its bytes, under the new name.
        auto after = snapshot(file.parent_path());
        for (const auto& [name, bytes] : before) {
            const std::string suffix = name.substr(std::string("settings.db").size()); // "", "-wal", "-shm"
            // For example "settings.db-journal" has the suffix "-journal" and must now be
            // "settings.db.damaged-1-journal". Indexing a missing name yields empty bytes, so a
            // lost file shows up as a mismatch.
            EXPECT_TRUE(after["settings.db.damaged-1" + suffix] == bytes) << name << " was changed";
        }
        EXPECT_EQ(SqliteStore::open(file)->get("coin"), 9);
    }
}

TEST_F(SqliteStoreTest, EmptyFileIsAFreshStore) {
    // Zero bytes count as a new store and raise no complaint, unlike the one-byte file above,
    // which is set aside.
    writeFile(path(), "");
    std::ostringstream log;
    SqliteStore::open(path(), log)->set("coin", 4);
    EXPECT_EQ(SqliteStore::open(path(), log)->get("coin"), 4);
    EXPECT_EQ(log.str(), "");
}

TEST_F(SqliteStoreTest, EarlierDamagedCopyIsKept) {
    const fs::path first = path().string() + ".damaged-1";
    // With ".damaged-1" taken, the next copy must move on to ".damaged-2" instead of overwriting
    // the earlier one.
    writeFile(first, "earlier");
    writeFile(path(), "later");

    std::ostringstream log;
    EXPECT_TRUE(SqliteStore::open(path(), log)->persistent());
    EXPECT_EQ(readFile(first), "earlier");
    EXPECT_EQ(readFile(path().string() + ".damaged-2"), "later");
}

TEST_F(SqliteStoreTest, UnwritableLocationFallsBackToMemory) {
    // A file where the folder should be stops even root.
    const fs::path blocker = dir_ / "blocker";
    writeFile(blocker, "x");
    const fs::path file = blocker / "settings.db";

    std::ostringstream log;
    auto store = SqliteStore::open(file, log);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(lineCount(log.str()), 1) << log.str();
    EXPECT_NE(log.str().find(blocker.string()), std::string::npos) << log.str();

    // Without a file the store must still answer with what was set, and the blocking file must
    // keep its contents.
    store->set("coin", 8);
    EXPECT_EQ(store->get("coin"), 8);
    EXPECT_EQ(readFile(blocker), "x");
}

// SQLite reads ":memory:" and "file:" names its own way; a data path is a file all the same.
TEST_F(SqliteStoreTest, DataPathIsAlwaysAFile) {
    const fs::path before = fs::current_path();
    // The names below are relative, so they land in the test folder only while it is the working
    // directory. That setting belongs to the whole process; the loop uses EXPECT checks, which
    // carry on after a failure and so still reach the line that restores it.
    fs::current_path(dir_);
    for (const char* name : {":memory:", "file:store.db", "file:other.db?mode=memory&cache=shared"}) {
        SCOPED_TRACE(name);
        std::ostringstream log;
        {
            auto store = SqliteStore::open(name, log);
            EXPECT_TRUE(store->persistent());
            store->set("coin", 5);
        }
        // Read as a URI, the third name would be an in-memory database and leave no file; here the
        // question mark and all that follows belong to the file name.
        EXPECT_TRUE(fs::is_regular_file(dir_ / name));
        EXPECT_EQ(SqliteStore::open(name, log)->get("coin"), 5);
        EXPECT_EQ(log.str(), "");
    }
    fs::current_path(before);

    // A folder is no file either.
    std::ostringstream log;
    auto store = SqliteStore::open(dir_, log);
    EXPECT_FALSE(store->persistent());
    EXPECT_NE(log.str().find("is not a file"), std::string::npos) << log.str();
    EXPECT_EQ(lineCount(log.str()), 1);
}

// Saves XDG_DATA_HOME and HOME around each test, so that cases can change them without affecting
// later tests in the same process.
class DataPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An unset variable is kept as nullopt, distinct from one set to an empty string.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) put(name, value ? value->c_str() : nullptr);
    }
    // A null value removes the variable; an empty string sets it to empty. The cases below rely on
    // that difference.
    static void put(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(DataPathTest, FollowsXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An unset, empty or relative XDG_DATA_HOME gives way to .local/share under HOME, and with
    // HOME unset or empty too the file lands in the current directory under a different name.
    const Case cases[] = {
        {"/data", "/home/u", "/data/makeover/settings.db"},
        {nullptr, "/home/u", "/home/u/.local/share/makeover/settings.db"},
        {"", "/home/u", "/home/u/.local/share/makeover/settings.db"},
        {"relative", "/home/u", "/home/u/.local/share/makeover/settings.db"},
        {nullptr, nullptr, "./makeover-settings.db"},
        {nullptr, "", "./makeover-settings.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        // Both variables are set or removed for every case, so nothing carries over from the one
        // before.
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(eng::defaultSettingsPath(), fs::path(c.expected));
    }
}

} // namespace
