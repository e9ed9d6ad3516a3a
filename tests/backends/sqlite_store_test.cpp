#include "backends/native/DataPath.h"
#include "backends/native/SqliteStore.h"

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

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

long lineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Every file in the folder with its bytes: what a write would have to change.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

// Runs body in a forked child and returns its wait status.
int inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sqlite-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path() const { return dir_ / "settings.db"; }

    fs::path dir_;
};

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
    std::ostringstream log;
    {
        auto store = SqliteStore::open(path(), log);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(store->get("coin"), std::nullopt);
        for (const auto& [key, value] : values) store->set(key, value);
    }
    auto store = SqliteStore::open(path(), log);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->all(), values);
    EXPECT_EQ(store->get("never"), std::nullopt);
    EXPECT_EQ(log.str(), "");
}

TEST_F(SqliteStoreTest, ValueSurvivesKillRightAfterSet) {
    const int status = inChild([&] {
        std::ostringstream log;
        auto store = SqliteStore::open(path(), log);
        store->set("coin", 1234);
        store->set("COINS", -1);
        raise(SIGKILL);
        return 0;
    });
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
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
        {"random bytes",
         [](const fs::path& p) {
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             writeFile(p, bytes);
         }},
        {"text file", [](const fs::path& p) { writeFile(p, "coin=5\n"); }},
        {"database cut short",
         [](const fs::path& p) {
             {
                 auto store = SqliteStore::open(p);
                 for (int i = 0; i < 300; ++i) store->set("key" + std::to_string(i), i);
             }
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        // Reads never touch the free list, so only a full check finds this one
        // before a later write trips over it.
        {"broken free list",
         [](const fs::path& p) {
             SqliteStore::open(p)->set("coin", 1);
             std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(32);
             file.write("\x7f\xff\xff\xff\0\0\0\1", 8); // first trunk page, page count
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        const fs::path file = dir_ / name / "settings.db";
        fs::create_directories(file.parent_path());
        damage(file);
        const std::string damaged = readFile(file);
        const fs::path aside = file.string() + ".damaged-1";

        std::ostringstream log;
        {
            auto store = SqliteStore::open(file, log);
            ASSERT_TRUE(store->persistent());
            EXPECT_TRUE(store->all().empty());
            store->set("coin", 9);
        }
        EXPECT_EQ(lineCount(log.str()), 1) << log.str();
        EXPECT_NE(log.str().find(file.string()), std::string::npos) << log.str();
        EXPECT_NE(log.str().find(aside.string()), std::string::npos) << log.str();
        EXPECT_EQ(readFile(aside), damaged);

        std::ostringstream again;
        EXPECT_EQ(SqliteStore::open(file, again)->get("coin"), 9);
        EXPECT_EQ(again.str(), "");
    }
}

TEST_F(SqliteStoreTest, EarlierDamagedCopyIsKept) {
    const fs::path first = path().string() + ".damaged-1";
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

    store->set("coin", 8);
    EXPECT_EQ(store->get("coin"), 8);
    EXPECT_EQ(readFile(blocker), "x");
}

TEST_F(SqliteStoreTest, StoreHeldElsewhereIsLeftAlone) {
    auto holder = SqliteStore::open(path());
    holder->set("coin", 10);

    std::ostringstream log;
    {
        auto second = SqliteStore::open(path(), log);
        EXPECT_FALSE(second->persistent());
        second->set("coin", 99);
    }
    EXPECT_EQ(lineCount(log.str()), 1) << log.str();
    EXPECT_FALSE(fs::exists(path().string() + ".damaged-1"));

    holder.reset();
    EXPECT_EQ(SqliteStore::open(path())->get("coin"), 10);
}

TEST_F(SqliteStoreTest, FailedWriteIsReportedAndKeptInMemory) {
    SqliteStore::open(path())->set("coin", 1);

    // A file size limit makes the write fail the way a full disk does.
    const int status = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        std::ostringstream log;
        auto store = SqliteStore::open(path(), log);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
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

class DataPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) put(name, value ? value->c_str() : nullptr);
    }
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
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(eng::defaultSettingsPath(), fs::path(c.expected));
    }
}

} // namespace
