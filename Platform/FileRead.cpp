/*
 * Reads files through C stdio and reports failure as an enum value with optional error text
 * instead of throwing. Both public functions open through OpenForReading, which sorts failures
 * into missing and unreadable; errors that show up only while reading are caught afterwards with
 * ferror.
 */
#include "Platform/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace Platform {

namespace {

// Opens path for reading; null with the result and reason set when it cannot be read.
FILE* OpenForReading(const std::string& path, EFileRead& result, std::string* error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    int reason = errno;
    if (file) {
        struct stat info;
        // On Linux fopen can open a folder for reading, so the mode is checked here; when fstat
        // itself fails the stream is still returned.
        if (fstat(fileno(file), &info) != 0 || !S_ISDIR(info.st_mode))
            return file;
        std::fclose(file);
        reason = EISDIR;
    }
    // ENOTDIR counts as missing too: if a.txt is a plain file, a.txt/b names nothing.
    result = reason == ENOENT || reason == ENOTDIR ? EFileRead::kMissing : EFileRead::kUnreadable;
    if (result == EFileRead::kUnreadable && error)
        *error = std::strerror(reason);
    return nullptr;
}

} // namespace

EFileRead ReadWholeFile(const std::string& path, std::string& bytes, std::string* error)
{
    bytes.clear();
    EFileRead result = EFileRead::kRead;
    FILE* file = OpenForReading(path, result, error);
    if (!file)
        return result;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    // Taken before fclose, which may change errno.
    int reason = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (reason == 0)
        return EFileRead::kRead;
    bytes.clear();
    if (error)
        *error = std::strerror(reason);
    return EFileRead::kUnreadable;
}

bool IsUnreadableFile(const std::string& path, std::string* error)
{
    EFileRead result = EFileRead::kRead;
    FILE* file = OpenForReading(path, result, error);
    if (!file)
        return result == EFileRead::kUnreadable;
    char byte;
    // An empty file also yields 0 bytes; ferror tells it from a failed read.
    bool failed = std::fread(&byte, 1, 1, file) == 0 && std::ferror(file);
    int reason = errno;
    std::fclose(file);
    if (failed && error)
        *error = std::strerror(reason);
    return failed;
}

} // namespace Platform
