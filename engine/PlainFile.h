#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// How reading a file went. Only plain files (or links to them) are read: a named pipe
// would block the game for ever, and a device such as /dev/zero never ends.
struct FileRead {
    enum class Status { Ok, Missing, Folder, NotPlain, TooLarge, Unreadable };
    Status status = Status::Ok;
    std::string kind;      // what it is instead of a plain file ("a named pipe")
    std::size_t limit = 0; // the size bound of the read
    int error = 0;         // errno when it could not be opened or read

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }
    // A few words for a message: "no such file", "is a folder", "is not a plain file
    // (a named pipe)", "is larger than 64 KiB", "cannot be read (Permission denied)".
    std::string why() const;
};

// Reads `path` whole when it is a plain file of at most maxBytes bytes. The name is
// checked before anything is opened, it is opened without waiting (O_NONBLOCK), and the
// opened file is checked again, so a file swapped for a pipe in between never blocks.
FileRead readPlainFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out);

// The same checks of the name alone, for a library that opens the file itself.
FileRead checkPlainFile(const std::string& path, std::size_t maxBytes);

// "64 KiB", "128 MiB", "300 bytes".
std::string byteSize(std::size_t bytes);

} // namespace eng
