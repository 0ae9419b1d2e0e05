#pragma once
// Reading a whole file without exceptions: the streams of the standard library throw from
// their iterators when a read fails (a folder where a file was expected), and every file
// the game reads must leave it running.

#include <string>

namespace Platform {

enum class EFileRead
{
    kRead,
    kMissing,   // no file of that name
    kUnreadable // there is one but it cannot be read: a folder, no permission, a read error
};

// Reads the file at path (an exact path) into bytes (emptied first). The reason of
// kUnreadable goes to error when given. Any thread.
EFileRead ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Whether a file at path exists and cannot be read, with the reason in error; reads
// nothing but a byte.
bool IsUnreadableFile(const std::string& path, std::string* error = nullptr);

} // namespace Platform
