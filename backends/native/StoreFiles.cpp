/*
 * Deals with the files around a settings store through plain file system calls, without opening a
 * database. Some functions only look: whether the place can be written, what the header says,
 * whether a journal waits. moveAside() renames a bad store together with its side files, and
 * StoreCopy duplicates a store into a temporary folder that it owns and deletes. An unreadable
 * header comes back as a StoreHeader with readable false, and a failed copy leaves its reason in
 * error().
 */
#include "backends/native/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace eng {
namespace {

// What SQLite may keep beside a store: the write-ahead log, its index, the journal.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Asks about the link itself, not its target, so a dangling symbolic link still counts as present
// and moveAside() does not rename over it.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

} // namespace

// A file that does not exist yet is judged by its folder alone. An existing file needs a writable
// folder too, since SQLite creates its journals there. A bare file name has no parent, so the
// current folder stands in.
std::string writeProblem(const fs::path& path) {
    if (present(path) && access(path.c_str(), W_OK) != 0)
        return std::string("the file is read-only: ") + std::strerror(errno);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " is read-only: " + std::strerror(errno);
    return "";
}

StoreHeader readHeader(const fs::path& path) {
    StoreHeader header;
    // Non-blocking, so a file swapped for a FIFO since it was checked cannot hang us.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return header;
    struct stat info {};
    unsigned char bytes[100];
    std::size_t got = 0;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        header.size = static_cast<std::uintmax_t>(info.st_size);
        // One read may deliver fewer bytes than asked, so it repeats until all 100 are in, the
        // file ends or an error occurs.
        for (ssize_t n; got < sizeof bytes && (n = ::read(fd, bytes + got, sizeof bytes - got)) > 0;)
            got += static_cast<std::size_t>(n);
        header.readable = true;
    }
    ::close(fd);
    static constexpr char kMagic[] = "SQLite format 3"; // and its terminating zero
    // sizeof kMagic is 16 with the closing zero. A 60-byte file already fails on length, so stale
    // bytes in the buffer are never compared.
    header.sqlite = got == sizeof bytes && std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
    if (header.sqlite) header.writeVersion = bytes[18];
    return header;
}

bool hasJournal(const fs::path& path) {
    std::error_code ec;
    const fs::path journal = withSuffix(path, "-journal");
    return fs::exists(fs::symlink_status(journal, ec)) && fs::file_size(journal, ec) > 0 && !ec;
}

std::optional<fs::path> moveAside(const fs::path& path, std::error_code& ec) {
    for (int n = 1;; ++n) {
        fs::path aside = withSuffix(path, ".damaged-" + std::to_string(n));
        if (present(aside)) continue;
        fs::rename(path, aside, ec);
        if (ec) return std::nullopt;
        for (const char* suffix : kSideFiles) {
            fs::path side = withSuffix(path, suffix);
            if (!present(side)) continue;
            std::error_code sideError;
            // The suffix goes after the new name, as in store.damaged-1-wal, where SQLite looks
            // for it when the renamed file is opened.
            fs::rename(side, withSuffix(aside, suffix), sideError);
            if (sideError) fs::remove(side, sideError);
        }
        return aside;
    }
}

StoreCopy::StoreCopy(const fs::path& original) {
    std::string pattern = (fs::temp_directory_path() / "makeover-settings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error_ = std::string("no room for a copy to read: ") + std::strerror(errno);
        return;
    }
    folder_ = pattern;
    const fs::path copy = folder_ / "settings.db";
    std::error_code ec;
    fs::copy_file(original, copy, ec);
    // The log index is left behind: the copy is read in exclusive mode, which keeps it in memory.
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path side = withSuffix(original, suffix);
        if (!ec && present(side)) fs::copy_file(side, withSuffix(copy, suffix), ec);
    }
    if (ec) {
        error_ = "cannot read it: " + ec.message();
        return;
    }
    // The copies keep the originals' modes; SQLite must be able to lock them.
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, ec);
    // Set last, so a path that is not empty means the copying succeeded.
    path_ = copy;
}

StoreCopy::~StoreCopy() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

} // namespace eng
