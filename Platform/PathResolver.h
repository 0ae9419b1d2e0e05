#pragma once
// Paths written for Windows, found on a case-sensitive file system.
//
// Scripts and data name files with "\" or "/" and in any letter case. ResolvePath turns
// every "\" into "/" and, when that exact path does not exist, matches each component
// case-insensitively against its directory's listing. Listings are cached per directory
// and re-read when the directory's modification time changes, so files made after a
// listing are found too; Invalidate drops the whole cache.
//
// One resolver serves the process (Instance); every operation is thread-safe, since the
// texture preloader's worker resolves paths while the main thread does.
// Case folding covers ASCII letters only.

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class PathResolver
{
public:
    struct DirEntry
    {
        std::string name;
        bool isDirectory = false;
    };

    static PathResolver& Instance();

    // For reads: the existing path, with the case of every component as it is on disk.
    // The exact spelling wins when two names differ only in case; otherwise the first of
    // them in listing order. When no existing path matches, the path after the separator
    // change. "." and ".." are kept as they stand; a trailing separator is kept.
    std::string ResolvePath(const std::string& path);

    // For writes: the file a read of the same path finds. The existing part of the path is
    // resolved as for reads; from the first component that does not exist on, the path
    // stays as written (after the separator change), so what a write makes there a read
    // of the same name finds again.
    std::string ResolveWritePath(const std::string& path);

    // The entries of a directory (resolved as above), without "." and "..", sorted as
    // Windows lists them: ordinal order of the upper-cased names, ties by exact bytes.
    // Empty when the directory cannot be read.
    std::vector<DirEntry> ListDirectory(const std::string& dir);

    // Forgets every cached listing.
    void Invalidate();

    // Every "\" becomes "/", nothing else changes.
    static std::string ToSlashPath(const std::string& path);
    // The current folder, where relative paths start ("." when it cannot be read).
    static std::string CurrentFolder();
    // Windows listing order of two names (negative, 0, positive), ASCII letters folded.
    static int CompareNoCase(const std::string& a, const std::string& b);
    static bool EqualNoCase(const std::string& a, const std::string& b);

private:
    std::string Resolve(const std::string& path, bool keepUnmatchedTail);

    struct Listing
    {
        std::vector<DirEntry> entries; // sorted by CompareNoCase, then bytes
        long long mtimeNs = 0;
        bool racy = false; // listed so soon after a change that a later change may share its time
    };

    // The listing of an absolute directory path, read or refreshed as needed; null when
    // it cannot be read. Called with m_mutex held.
    const Listing* GetListing(const std::string& absDir, bool refreshIfRacy);
    // The on-disk name in absDir matching name, or empty. Called with m_mutex held.
    std::string FindEntry(const std::string& absDir, const std::string& name);

    std::mutex m_mutex;
    std::unordered_map<std::string, Listing> m_cache;
};

inline std::string ResolvePath(const std::string& path)
{
    return PathResolver::Instance().ResolvePath(path);
}

inline std::string ResolveWritePath(const std::string& path)
{
    return PathResolver::Instance().ResolveWritePath(path);
}

inline std::string ToSlashPath(const std::string& path)
{
    return PathResolver::ToSlashPath(path);
}
