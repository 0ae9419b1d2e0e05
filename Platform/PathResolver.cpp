/*
 * Finds files whose names differ from the request only in ASCII case, as needed on a
 * case-sensitive file system. Resolve turns backslashes into slashes, tries the path as written,
 * and then matches it folder by folder through FindEntry. FindEntry searches sorted listings that
 * GetListing caches per absolute folder and checks against the folder's modification time. One
 * mutex guards the cache: Resolve, ListDirectory and Invalidate take it, while GetListing and
 * FindEntry expect it to be held.
 */
#include "Platform/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// A change this recent may share its timestamp with one that follows it (file systems
// stamp with a coarse clock, some with whole seconds), so such a listing is re-read on a miss.
constexpr long long kRacyWindowNs = 2000000000LL;

// Folds ASCII letters only, whatever the locale, so the bytes of UTF-8 names stay untouched.
char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string JoinPath(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace

std::string PathResolver::CurrentFolder()
{
    std::string buf(256, '\0');
    // getcwd reports ERANGE when the buffer is too small, so it doubles from 256 to 512 and on.
    // Other errors, such as a deleted folder, give ".".
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE)
            return ".";
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

namespace {

std::string Absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return JoinPath(PathResolver::CurrentFolder(), path);
}

// Names equal but for case are ordered by their bytes, which makes the order independent of
// readdir: "Save" comes before "save".
bool EntryLess(const PathResolver::DirEntry& a, const PathResolver::DirEntry& b)
{
    int c = PathResolver::CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
}

} // namespace

PathResolver& PathResolver::Instance()
{
    // Never destroyed (the process owns it), so a worker still resolving during exit
    // finds it alive.
    static PathResolver* instance = new PathResolver;
    return *instance;
}

std::string PathResolver::ToSlashPath(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

int PathResolver::CompareNoCase(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = (unsigned char)UpperAscii(a[i]);
        unsigned char cb = (unsigned char)UpperAscii(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool PathResolver::EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

void PathResolver::Invalidate()
{
    // Clearing destroys the listings that GetListing hands out pointers to, so it must wait for
    // their users.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cache.clear();
}

// The pointer refers into m_cache and is good only while the mutex is held and the folder is not
// read again. Null means the folder is missing or unreadable, and its old listing is dropped.
const PathResolver::Listing* PathResolver::GetListing(const std::string& absDir, bool refreshIfRacy)
{
    struct stat st;
    if (stat(absDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        m_cache.erase(absDir);
        return nullptr;
    }
    // Taken before the folder is read: a change during the read then leaves the older stamp in the
    // cache, and the next comparison can notice it.
    long long mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    auto it = m_cache.find(absDir);
    if (it != m_cache.end() && it->second.mtimeNs == mtime && !(refreshIfRacy && it->second.racy))
        return &it->second;

    DIR* dir = opendir(absDir.c_str());
    if (!dir) {
        m_cache.erase(absDir);
        return nullptr;
    }
    Listing listing;
    listing.mtimeNs = mtime;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        DirEntry entry;
        entry.name = e->d_name;
        if (e->d_type == DT_DIR) {
            entry.isDirectory = true;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            // stat follows links, so a link to a folder counts as a folder; a dangling link does
            // not. File systems that report no entry type also come this way.
            struct stat target;
            entry.isDirectory = stat(JoinPath(absDir, entry.name).c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        }
        listing.entries.push_back(std::move(entry));
    }
    closedir(dir);
    std::sort(listing.entries.begin(), listing.entries.end(), EntryLess);

    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    long long nowNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    // A folder changed at 10.0 s and read at 11.5 s is racy; read at 12.0 s it is not.
    listing.racy = nowNs - mtime < kRacyWindowNs;

    Listing& slot = m_cache[absDir];
    slot = std::move(listing);
    return &slot;
}

std::string PathResolver::FindEntry(const std::string& absDir, const std::string& name)
{
    // The first pass accepts a cached listing. Only a miss in a racy listing leads to the second
    // pass, which reads the folder again.
    for (int pass = 0; pass < 2; ++pass) {
        const Listing* listing = GetListing(absDir, pass == 1);
        if (!listing)
            return std::string();
        DirEntry key;
        key.name = name;
        // This comparison ignores case while the list is sorted by EntryLess; that works because
        // EntryLess compares by case-folded name first, keeping all spellings of a name together.
        auto first =
            std::lower_bound(listing->entries.begin(), listing->entries.end(), key,
                             [](const DirEntry& a, const DirEntry& b) { return CompareNoCase(a.name, b.name) < 0; });
        std::string found;
        for (auto it = first; it != listing->entries.end() && EqualNoCase(it->name, name); ++it) {
            // The exact spelling wins, otherwise the first match does. With "Save" and "save"
            // present, "save" finds itself and "SAVE" finds "Save".
            if (it->name == name)
                return it->name;
            if (found.empty())
                found = it->name;
        }
        if (!found.empty())
            return found;
        if (!listing->racy)
            break;
    }
    return std::string();
}

std::string PathResolver::ResolvePath(const std::string& path)
{
    return Resolve(path, false);
}

std::string PathResolver::ResolveWritePath(const std::string& path)
{
    return Resolve(path, true);
}

std::string PathResolver::Resolve(const std::string& path, bool keepUnmatchedTail)
{
    std::string slash = ToSlashPath(path);
    if (slash.empty())
        return slash;
    struct stat st;
    // A path that exists as written needs neither the lock nor the cache.
    if (stat(slash.c_str(), &st) == 0)
        return slash;

    bool absolute = slash[0] == '/';
    bool trailing = slash.back() == '/';
    // The path is built twice: out keeps the caller's relative or absolute form, while abs names
    // the folder to search and the cache key.
    std::string out = absolute ? "/" : "";
    std::string abs = absolute ? "/" : CurrentFolder();

    std::lock_guard<std::mutex> lock(m_mutex);
    size_t pos = 0;
    while (pos < slash.size()) {
        size_t end = slash.find('/', pos);
        if (end == std::string::npos)
            end = slash.size();
        std::string component = slash.substr(pos, end - pos);
        pos = end + 1;
        // Leading, doubled and trailing slashes produce empty components.
        if (component.empty())
            continue;
        std::string matched = component;
        // Listings leave out "." and "..", so a search for them would fail.
        if (component != "." && component != "..") {
            matched = FindEntry(abs, component);
            if (matched.empty() && !keepUnmatchedTail)
                return slash;
            // For "Data/New/a.txt" where just "data" exists, out is "data" and the tail from "New"
            // on is appended, giving "data/New/a.txt".
            if (matched.empty()) {
                // What does not exist yet is made as written, inside what does.
                return JoinPath(out, slash.substr(end - component.size()));
            }
        }
        out = JoinPath(out, matched);
        abs = JoinPath(abs, matched);
    }
    if (trailing && (out.empty() || out.back() != '/'))
        out += '/';
    return out;
}

std::vector<PathResolver::DirEntry> PathResolver::ListDirectory(const std::string& dir)
{
    // Resolved before the lock is taken, because ResolvePath locks the same non-recursive mutex
    // and would deadlock.
    std::string abs = Absolute(ResolvePath(dir.empty() ? std::string(".") : dir));
    // Without final slashes the folder shares its cache key with lookups made by Resolve.
    while (abs.size() > 1 && abs.back() == '/')
        abs.pop_back();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Asks for a fresh read of a racy listing, since a caller cannot tell that an entry is absent.
    // The entries are copied out because the pointer is not valid after the lock goes.
    const Listing* listing = GetListing(abs, true);
    return listing ? listing->entries : std::vector<DirEntry>();
}
