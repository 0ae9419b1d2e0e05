#pragma once
// Replacing a file so that a crash, a kill or a full disk at any moment leaves either the
// old file or the new one, never a cut one: the bytes go to a temporary file in the same
// folder, are flushed to disk, and the temporary file is renamed over the target.
// Any thread; the test hook is process-wide and meant for tests only.

#include <cstddef>
#include <functional>
#include <string>

namespace Quarnel {

enum class EFileWriteStep
{
    Opened,  // the temporary file exists, nothing written yet
    Wrote,   // one chunk written; the hook gets the bytes written so far
    Flushed, // all bytes written and synced to disk, not yet renamed
    Renamed  // the target now holds the new bytes
};

// Called at every step; returning false makes that step fail as if the disk refused it
// (the write then cleans up and reports the failure). A hook may also end the process to
// model a crash at that step.
using FileWriteHook = std::function<bool(EFileWriteStep step, size_t bytesWritten)>;

// Installs a hook (empty to remove it) and the largest chunk handed to one write (0: all
// at once), so tests can stop a save between any two parts of the file.
void SetFileWriteHookForTesting(FileWriteHook hook, size_t chunkSize = 0);

// Writes bytes to path (an exact path, folders already made). Returns false when anything
// failed, with a description in error when given; the old file is then untouched and the
// temporary file removed. New files get the mode 0666 less the umask; a replaced file
// keeps its mode. After a successful write, the temporary files that writers of the same
// path left when killed mid-write (their process no longer runs) are removed.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Renames from to to without replacing an existing file, also on file systems without a
// no-replace rename; false with errno set (EEXIST when to exists).
bool RenameNoReplace(const std::string& from, const std::string& to);

// For the name of one of the temporary files these writers make (the target's name, ".tmp.",
// the writer's process id, ".", a counter) that a writer killed mid-write left, its process
// no longer running: the target's name. Empty for every other name, and for the temporary
// files of running processes (this one's included), which may be writes in progress.
std::string TargetOfStrayTemporary(const std::string& name);

// The same for a file that must not be replaced: fails, leaving the existing file as it is,
// when path exists, even when another writer makes it meanwhile.
bool WriteNewFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

} // namespace Quarnel
