// The player files over arbitrary bytes: the same input read as a users file and as a
// player's state file, each verified against its integrity value. Whatever reads as sound
// is written again by the game's own writers and must read back as sound, with the same
// profile names.
#include "src/Base/GameManager/PlayerFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The process id keeps fuzzers running side by side off each other's files, and kind keeps the
// input apart from the files written again. An empty TMPDIR counts as unset.
std::string InputPath(const char* kind)
{
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    return folder + "/quarnel-playerfuzz-" + std::to_string(getpid()) + "-" + kind + ".xml";
}

// The callers give up on the input quietly when this returns false, so a file that cannot be
// opened is not reported as a finding.
bool WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return true;
}

void CheckUsersFile(const std::string& path)
{
    Quarnel::XMLDocument users(kUsersRootElementName);
    EPlayerFileRead read = ReadPlayerFile(path, kProfilesElementName, users);
    // Arbitrary bytes may end in some other result, but these two would deny a file that was
    // written a moment ago.
    if (read == EPlayerFileRead::Missing || read == EPlayerFileRead::Unreadable)
        std::abort(); // the file is there and readable
    std::vector<std::string> names;
    std::string current;
    // Names are checked only for a sound file, and one whose names cannot be read ends here
    // without being a finding.
    if (read != EPlayerFileRead::Sound || !ReadProfileNames(users, names, current))
        return;
    // The results are dropped: the call is made only to run the encoder on names that came out of
    // fuzzed bytes.
    for (const std::string& name : names)
        EncodeStateFileName(name);

    // A path of its own, because CheckStateFile still has to read the untouched input after this.
    static const std::string again = InputPath("users-again");
    Quarnel::XMLDocument rebuilt(kUsersRootElementName);
    BuildUsersDocument(names, current, rebuilt);
    if (!WriteBytes(again, rebuilt.GetFileText()))
        return;
    Quarnel::XMLDocument reread(kUsersRootElementName);
    std::vector<std::string> rereadNames;
    std::string rereadCurrent;
    // The vectors compare element by element, so a changed order or a lost duplicate aborts as
    // well as a changed name.
    if (ReadPlayerFile(again, kProfilesElementName, reread) != EPlayerFileRead::Sound ||
        !ReadProfileNames(reread, rereadNames, rereadCurrent) || rereadNames != names || rereadCurrent != current)
        std::abort();
}

void CheckStateFile(const std::string& path)
{
    Quarnel::XMLDocument state(Quarnel::kDataElementName);
    EPlayerFileRead read = ReadPlayerFile(path, Quarnel::kDataElementName, state);
    if (read == EPlayerFileRead::Missing || read == EPlayerFileRead::Unreadable)
        std::abort();
    if (read != EPlayerFileRead::Sound)
        return;
    Quarnel::SPlayer player("fuzz", path);
    // Preferences come from the same input file and go into the rebuilt document.
    Quarnel::LoadPreferences(player.preferences, path);

    static const std::string again = InputPath("state-again");
    Quarnel::XMLDocument rebuilt(kStateRootElementName);
    BuildStateDocument(player, rebuilt);
    if (!WriteBytes(again, rebuilt.GetFileText()))
        return;
    Quarnel::XMLDocument reread(Quarnel::kDataElementName);
    // Only soundness is checked here; the preference values are not compared.
    if (ReadPlayerFile(again, Quarnel::kDataElementName, reread) != EPlayerFileRead::Sound)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = InputPath("input");
    if (!WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    // Both checks read the same input file and write only to their "again" files, so neither
    // affects the other.
    CheckUsersFile(path);
    CheckStateFile(path);
    return 0;
}
