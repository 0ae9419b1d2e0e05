#include "Quarnel/Core/SaveFolder.h"

#include "Platform/SystemDescription.h"
#include "Platform/ThreadPriority.h"
#include "Quarnel/Core/AtomicFile.h"
#include "Quarnel/Core/GameLog.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ForwardSlashes(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// Appends each level of the relative path to the folder, creating it as it goes.
std::string AppendLevels(std::string result, const std::string& relativePath)
{
    std::string rest = ForwardSlashes(relativePath);
    if (rest.empty() || rest.back() != '/')
        rest += '/';
    size_t start = 0;
    for (size_t end; (end = rest.find('/', start)) != std::string::npos; start = end + 1) {
        // "a//b" or a leading "/" would name the same level twice or the root.
        if (end == start)
            continue;
        result += rest.substr(start, end + 1 - start);
        mkdir(result.c_str(), 0755);
    }
    return result;
}

} // namespace

std::string MakeShellSubFolder(Platform::EXdgFolder folder, const std::string& relativePath)
{
    std::string base = Platform::GetXdgFolder(folder);
    if (base.empty())
        return std::string();
    return AppendLevels(base + "/", relativePath);
}

std::string MakeFolderPath(const std::string& path)
{
    std::string forward = ForwardSlashes(path);
    if (!forward.empty() && forward[0] == '/')
        return AppendLevels("/", forward.substr(1));
    return AppendLevels("", forward);
}

bool IsVistaOrLater()
{
    int major = 0, minor = 0;
    const bool known = GetOSVersion(major, minor);
    return Platform::ChooseBackgroundPriority(known, major, minor) == Platform::EBackgroundPriority::kBackgroundMode;
}

bool IsFolderWritable(const std::string& folder)
{
    std::string path = ForwardSlashes(folder + "writetest.dat");
    // A leftover goes first and the test makes a file of its own: a link planted under the
    // test's name (symbolic or hard) would otherwise have the test truncate its target.
    unlink(path.c_str());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat info;
    bool sized = fstat(fd, &info) == 0;
    bool wrote = write(fd, "12345", 5) > 0;
    close(fd);
    unlink(path.c_str());
    return sized && wrote;
}

std::string SelectSaveFolder(const std::string& relativePath, const std::string& fallback)
{
    const Platform::EXdgFolder candidates[] = {Platform::EXdgFolder::kDataHome, Platform::EXdgFolder::kFirstDataDir,
                                               Platform::EXdgFolder::kStateHome};
    for (Platform::EXdgFolder folder : candidates) {
        std::string candidate = MakeShellSubFolder(folder, relativePath);
        // A folder that could not be obtained is no candidate: testing it would test the
        // current folder and make it the save folder unnoticed.
        if (candidate.empty())
            continue;
        if (IsFolderWritable(candidate))
            return candidate;
    }
    CGameLog::Warning("Unable to find suitable folder to save data.");
    // An empty fallback names the current folder too, never the root.
    std::string result = fallback.empty() ? std::string(".") : ForwardSlashes(fallback);
    if (result.back() != '/')
        result += '/';
    return result;
}

void CopyFileIfAbsent(const std::string& source, const std::string& target)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return;
    std::string content;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        content.append(buffer, got);
    bool readOk = !std::ferror(in);
    std::fclose(in);
    if (readOk)
        Quarnel::WriteNewFileAtomically(target, content);
}
