/*
 * Reads a whole regular file into memory up to a size limit, and says why when it can't.
 * checkPlainFile() judges the path alone; readPlainFile() does that first, then opens the file,
 * judges the open descriptor again and reads. All outcomes travel in a FileRead, whose why() turns
 * the status into words using the kind, limit or error stored with it.
 */
#include "engine/PlainFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {
namespace {

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// What the mode of a file (after links) says about reading it.
FileRead judge(const struct stat& st, std::size_t maxBytes) {
    FileRead r;
    r.limit = maxBytes;
    if (S_ISDIR(st.st_mode)) {
        r.status = FileRead::Status::Folder;
    } else if (!S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::NotPlain;
        r.kind = kindOf(st.st_mode);
    } else if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        // A file of exactly maxBytes is accepted.
        r.status = FileRead::Status::TooLarge;
    }
    return r;
}

FileRead failed(int error, std::size_t maxBytes) {
    FileRead r;
    r.limit = maxBytes;
    r.error = error;
    // ENOTDIR means that a part of the path before the last is not a folder, so the file can't
    // exist either.
    r.status = error == ENOENT || error == ENOTDIR ? FileRead::Status::Missing : FileRead::Status::Unreadable;
    return r;
}

} // namespace

std::string byteSize(std::size_t bytes) {
    // Only exact multiples get a larger unit: 2048 is "2 KiB", but 1536 stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string FileRead::why() const {
    switch (status) {
    case Status::Ok:
        return {};
    case Status::Missing:
        return "no such file";
    case Status::Folder:
        return "is a folder";
    case Status::NotPlain:
        return "is not a plain file (" + kind + ")";
    case Status::TooLarge:
        return "is larger than " + byteSize(limit);
    case Status::Unreadable:
        break;
    }
    return "cannot be read (" + std::string(std::strerror(error)) + ")";
}

FileRead checkPlainFile(const std::string& path, std::size_t maxBytes) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return failed(errno, maxBytes);
    return judge(st, maxBytes);
}

FileRead readPlainFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out) {
    out.clear();
    // Checked before opening, because merely opening a pipe or device can block or have effects.
    FileRead r = checkPlainFile(path, maxBytes);
    if (!r.ok()) return r;
    // Should the path have become a pipe since the check, O_NONBLOCK keeps open() from waiting for
    // a writer; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failed(errno, maxBytes);
    struct stat st;
    // Judges what was really opened, since the path may by now name something else.
    if (::fstat(fd, &st) != 0) {
        r = failed(errno, maxBytes);
    } else {
        r = judge(st, maxBytes);
    }
    if (r.ok()) {
        // The file may have grown since: read on, but never past the bound.
        out.reserve(static_cast<std::size_t>(st.st_size));
        std::uint8_t buf[1 << 16];
        for (;;) {
            // Asks for at most one byte beyond the limit: with a limit of 10, an 11th byte is
            // enough to prove the file too large.
            const ssize_t n = ::read(fd, buf, std::min(sizeof buf, maxBytes + 1 - out.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r = failed(errno, maxBytes);
                break;
            }
            if (n == 0) break;
            out.insert(out.end(), buf, buf + n);
            if (out.size() > maxBytes) {
                r.status = FileRead::Status::TooLarge;
                break;
            }
        }
    }
    ::close(fd);
    // A read that failed midway or went over the limit leaves no partial data with the caller.
    if (!r.ok()) out.clear();
    return r;
}

} // namespace eng
