#include "Quarnel/Core/AtomicFile.h"

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Quarnel {

namespace {

std::mutex g_hookMutex;
FileWriteHook g_hook;
size_t g_chunkSize = 0;
std::atomic<unsigned> g_counter{0};

struct HookState
{
    FileWriteHook hook;
    size_t chunkSize = 0;

    // False when the hook makes this step fail; errno is then set as for a full disk.
    bool Pass(EFileWriteStep step, size_t written) const
    {
        if (!hook || hook(step, written))
            return true;
        errno = ENOSPC;
        return false;
    }
};

HookState CurrentHook()
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return HookState{g_hook, g_chunkSize};
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SetError(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
}

// The writer's process id when name is one of our temporary names for base
// (base ".tmp." pid "." counter), else 0.
long TemporaryOwner(const std::string& name, const std::string& base)
{
    const std::string mark = base + ".tmp.";
    if (name.compare(0, mark.size(), mark) != 0)
        return 0;
    const char* p = name.c_str() + mark.size();
    char* end = nullptr;
    errno = 0;
    long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '.' || errno != 0 || pid <= 0)
        return 0;
    p = end + 1;
    if (*p < '0' || *p > '9')
        return 0;
    while (*p >= '0' && *p <= '9')
        ++p;
    return *p == '\0' ? pid : 0;
}

// Removes the temporary files that writers of path left when they were killed mid-write.
// A file of a process still running may be a write in progress (ours included), so it stays.
void RemoveStrayTemporaries(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string folder = FolderOf(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::string prefix = folder == "/" ? "/" : folder + "/";
    while (dirent* entry = readdir(dir)) {
        long pid = TemporaryOwner(entry->d_name, base);
        if (pid == 0 || pid == long(getpid()))
            continue;
        if (kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::string stray = prefix + entry->d_name;
        struct stat info;
        if (lstat(stray.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            unlink(stray.c_str());
    }
    closedir(dir);
}

// Opens a new temporary file beside path; its name goes to tempPath.
int OpenTemporary(const std::string& path, std::string& tempPath)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        tempPath = path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(g_counter++);
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

void SetFileWriteHookForTesting(FileWriteHook hook, size_t chunkSize)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
    g_chunkSize = chunkSize;
}

namespace {

// Moves the finished temporary file to path; without replace, an existing path is kept
// (EEXIST) even against a racing writer.
bool MoveIntoPlace(const std::string& tempPath, const std::string& path, bool replace)
{
    if (replace)
        return rename(tempPath.c_str(), path.c_str()) == 0;
    return RenameNoReplace(tempPath, path);
}

bool WriteThroughTemporary(const std::string& path, const std::string& bytes, std::string* error, bool replace)
{
    HookState hook = CurrentHook();
    std::string tempPath;
    int fd = OpenTemporary(path, tempPath);
    if (fd < 0) {
        SetError(error, "cannot create " + tempPath);
        return false;
    }
    auto fail = [&](const std::string& what) {
        SetError(error, what);
        int saved = errno;
        if (fd >= 0)
            close(fd);
        unlink(tempPath.c_str());
        errno = saved;
        return false;
    };

    struct stat old;
    if (replace && stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07777);

    if (!hook.Pass(EFileWriteStep::Opened, 0))
        return fail("cannot write " + tempPath);
    size_t written = 0;
    while (written < bytes.size()) {
        size_t chunk = bytes.size() - written;
        if (hook.chunkSize && chunk > hook.chunkSize)
            chunk = hook.chunkSize;
        ssize_t n = write(fd, bytes.data() + written, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("cannot write " + tempPath);
        written += static_cast<size_t>(n);
        if (!hook.Pass(EFileWriteStep::Wrote, written))
            return fail("cannot write " + tempPath);
    }
    if (fsync(fd) != 0 || !hook.Pass(EFileWriteStep::Flushed, written))
        return fail("cannot flush " + tempPath);
    int closing = fd;
    fd = -1;
    if (close(closing) != 0)
        return fail("cannot close " + tempPath);
    if (!MoveIntoPlace(tempPath, path, replace))
        return fail(replace ? "cannot replace " + path : "cannot create " + path);
    // The rename itself reaches the disk with the folder's entry.
    int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    hook.Pass(EFileWriteStep::Renamed, written);
    RemoveStrayTemporaries(path);
    return true;
}

} // namespace

bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails on an existing name too.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

std::string TargetOfStrayTemporary(const std::string& name)
{
    // Read from the end: the target's name may hold ".tmp." itself.
    auto digitsBefore = [&name](size_t end) {
        size_t begin = end;
        while (begin > 0 && name[begin - 1] >= '0' && name[begin - 1] <= '9')
            --begin;
        return begin;
    };
    size_t counter = digitsBefore(name.size());
    if (counter == name.size() || counter == 0 || name[counter - 1] != '.')
        return std::string();
    size_t pidEnd = counter - 1;
    size_t pidBegin = digitsBefore(pidEnd);
    const std::string mark = ".tmp.";
    if (pidBegin == pidEnd || pidBegin <= mark.size() || name.compare(pidBegin - mark.size(), mark.size(), mark) != 0)
        return std::string();
    std::string target = name.substr(0, pidBegin - mark.size());
    long pid = TemporaryOwner(name, target);
    if (pid == 0 || pid == long(getpid()) || kill(pid_t(pid), 0) == 0 || errno != ESRCH)
        return std::string();
    return target;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    return WriteThroughTemporary(path, bytes, error, true);
}

bool WriteNewFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    return WriteThroughTemporary(path, bytes, error, false);
}

} // namespace Quarnel
