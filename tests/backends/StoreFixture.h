#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace storetest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline long lineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Every file in the folder with its bytes: what a write would have to change.
inline std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

// Runs SQL on a database of the test's own making, the way another program would;
// returns the first column of the last row, or "error: ..." when it fails.
inline std::string sql(const fs::path& path, const std::string& statements) {
    sqlite3* db = nullptr;
    std::string last;
    int rc = sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            db, statements.c_str(),
            [](void* out, int n, char** values, char**) {
                *static_cast<std::string*>(out) = n > 0 && values[0] ? values[0] : "";
                return 0;
            },
            &last, &error);
    if (rc != SQLITE_OK) last = std::string("error: ") + (error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
    return last;
}

// Runs body in a forked child and returns its wait status.
inline int inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

struct ChildResult {
    int status = -1; // exit status, -1 when it did not exit normally
    std::string said;
};

// Runs body in a forked child, handing it a stream whose text comes back here.
inline ChildResult inChildSaying(const std::function<int(std::ostringstream& out)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::ostringstream out;
        int code = body(out);
        const std::string text = out.str();
        if (write(fds[1], text.data(), text.size()) < 0) code = 100;
        _exit(code);
    }
    close(fds[1]);
    ChildResult r;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.said.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Root writes everywhere: a child that must meet read-only files runs as nobody.
inline bool dropPrivileges() {
    if (geteuid() != 0) return true;
    return setgid(65534) == 0 && setuid(65534) == 0;
}

// A fresh temporary folder for each test, open to an unprivileged child.
class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sqlite-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::permissions(dir_, fs::perms::all);
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    fs::path path() const { return dir_ / "settings.db"; }

    fs::path dir_;
};

} // namespace storetest
