/*
 * Replaces a file as a whole: the bytes go to a temporary file beside the target, are flushed, and
 * a rename then puts them in place. A failure up to the rename removes the temporary file and
 * leaves the target as it was. A test hook can cut the writing into chunks and make the steps
 * before the rename fail.
 */
#include "Quarnel/Saving/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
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
    // Copied under the lock, so the hook later runs without it and a change during a write affects
    // only later writes.
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return HookState{g_hook, g_chunkSize};
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "saves/a.dat" gives "saves"; "/a.dat" has its slash at 0 and gives "/", where the substring
    // would be empty.
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SetError(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
}

// Opens a new temporary file beside path; its name goes to tempPath.
int OpenTemporary(const std::string& path, std::string& tempPath)
{
    // O_EXCL refuses a name already taken, and the counter gives the next attempt a new one. Any
    // other error ends the search at once.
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

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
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
        // Kept because close and unlink may overwrite errno.
        int saved = errno;
        if (fd >= 0)
            close(fd);
        unlink(tempPath.c_str());
        errno = saved;
        return false;
    };

    struct stat old;
    // The rename brings in a new file, so the old one's permission bits are carried over first.
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07777);

    if (!hook.Pass(EFileWriteStep::Opened, 0))
        return fail("cannot write " + tempPath);
    size_t written = 0;
    while (written < bytes.size()) {
        // With a chunk size of 4, 10 bytes go out as 4, 4 and 2, and the hook sees 4, 8 and 10.
        // Empty input skips the loop and yields an empty file.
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
    // Cleared before closing, so that fail does not close the same descriptor number twice.
    fd = -1;
    if (close(closing) != 0)
        return fail("cannot close " + tempPath);
    if (rename(tempPath.c_str(), path.c_str()) != 0)
        return fail("cannot replace " + path);
    // The rename itself reaches the disk with the folder's entry.
    int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    // The target is already replaced, so the hook's answer no longer counts.
    hook.Pass(EFileWriteStep::Renamed, written);
    return true;
}

} // namespace Quarnel
