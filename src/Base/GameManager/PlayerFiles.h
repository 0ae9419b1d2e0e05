#pragma once
// The two kinds of player file and the integrity values that guard them: the users file
// ("Players" root: "Profiles" with one "Player" per profile, then "Checksum") and one state
// file per player ("GameState" root: "Data", then "Checksum"). Each "Checksum" holds in
// "Value" the integrity value of its sibling, as a signed decimal integer.
//
// The integrity value is the 32-bit FNV-1a hash of the element's text as
// XMLElement::GetString gives it with no indentation. It catches edits and damage; it is
// no key and guards against nobody who wants to change the files.
//
// Needs nothing above the saving layer, so the fuzz target links it alone. Main thread
// only, except RemoveUnlistedPlayerFiles (any thread).

#include "Quarnel/Saving/Player.h"
#include "Quarnel/Saving/XMLDocument.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

extern const char* const kUsersRootElementName; // "Players"
extern const char* const kStateRootElementName; // "GameState"
extern const char* const kProfilesElementName;  // "Profiles"
extern const char* const kPlayerElementName;    // "Player"
extern const char* const kChecksumElementName;  // "Checksum"
extern const char* const kStateFileSuffix;      // "_state.xml"
extern const char* const kSetAsideSuffix;       // ".corrupt"

// 32-bit FNV-1a over the bytes.
uint32_t Fnv1a32(const std::string& bytes);

// The integrity value of an element and its subtree; -1 for a missing element.
int32_t ComputeElementChecksum(const Quarnel::XMLDocument::XMLElement* element);

// Attribute helpers: the value of the first attribute of that name (empty when there is
// none); that value read as a decimal integer (false when it does not read as one); and
// appending an attribute with an integer in decimal (an attribute of that name is not
// replaced).
std::string GetXmlAttributeString(const Quarnel::XMLDocument::XMLElement& element, const std::string& name);
bool GetXmlAttributeInt(const Quarnel::XMLDocument::XMLElement& element, const std::string& name, int32_t& value);
void SetXmlAttributeInt(Quarnel::XMLDocument::XMLElement& element, const std::string& name, int32_t value);

// True when the loaded document is damaged: its reader reported an error other than "file
// did not open", or the stored value of the first root "Checksum" with a "Value" (-1 when
// none) differs from the integrity value of the last root child of that name.
bool VerifyDocumentChecksum(const Quarnel::XMLDocument& document, const std::string& elementName);

// The last root child of that name, or null.
Quarnel::XMLDocument::XMLElement* FindLastRootChild(const Quarnel::XMLDocument& document, const std::string& name);

// A profile name as the name part of its state file. Names are typed by players, so every
// byte that could leave the folder or cut the name ("/", "\", ":", "%", NUL and the other
// control bytes, and a leading ".") becomes "%" and two hex digits; ordinary names stay
// as they are. A long name is cut and given the hash of the whole name, so that distinct
// names keep distinct files.
std::string EncodeStateFileName(const std::string& playerName);

// The users file of the profile names in list order, with the current player's name
// ("" for none) and its integrity value.
void BuildUsersDocument(const std::vector<std::string>& names, const std::string& currentName,
                        Quarnel::XMLDocument& document);

// One player's state file: the game state's "Data" with the preferences in it, and its
// integrity value.
void BuildStateDocument(const Quarnel::SPlayer& player, Quarnel::XMLDocument& document);

// Where a player file of that path is on disk: the folders as a read finds them (made when
// missing and asked to), the file name exactly as given, so that two players whose names
// differ only in case keep two files (a read prefers the exact spelling).
std::string PlayerFileDiskPath(const std::string& path, bool makeFolders);
// A folder the same way; the result ends with "/".
std::string PlayerFolderDiskPath(const std::string& folder, bool makeFolders);
// The file name of a path ("/" or "\" separated).
std::string FileNameOf(const std::string& path);

// Whether a file name is a player's state file name (it ends with kStateFileSuffix).
bool IsStateFileName(const std::string& name);

// The Error row of a player file that could not be written, with the writer's error text.
void ReportUnsavedPlayerFile(const std::string& path, const std::string& error);

// What a player's state file holds, as a read of it gives it back: kept for each file the
// profile code wrote or read, so that a save writes only the files whose content changed.
struct SStateFileContent
{
    Quarnel::CGameState gameState; // a copy of its own
    Quarnel::PlayerPreferences preferences;
};

SStateFileContent StateFileContentOf(const Quarnel::SPlayer& player);
// True when the player's game state and preferences are those of content (volumes bit for bit).
bool HoldsContent(const Quarnel::SPlayer& player, const SStateFileContent& content);

// Removes from the folder (a path ending in "/") the player files that no profile names any
// more: state files (names ending in "_state.xml") whose names are not in keep, and the
// temporary files that the atomic writer, killed mid-write, left of any state file or of
// the users file usersFileName (only those whose process no longer runs). Regular files
// only; subfolders and every other file stay. Returns the names removed.
std::vector<std::string> RemoveUnlistedPlayerFiles(const std::string& folder, const std::set<std::string>& keep,
                                                   const std::string& usersFileName);

// How reading a player file went.
enum class EPlayerFileRead
{
    Sound,      // opened, parsed and verified
    Missing,    // there is no such file
    Unreadable, // it is there but could not be opened or read (permissions, I/O)
    Damaged     // opened, but it did not parse or its integrity value does not match
};

// Loads the file into document and verifies it against elementName.
EPlayerFileRead ReadPlayerFile(const std::string& path, const std::string& elementName, Quarnel::XMLDocument& document);

// The users file's own names read back: each "Player"'s "Name" in order (elements without
// one are skipped), and the "CurrentPlayer" ("" when absent). False when there is no
// "Profiles".
bool ReadProfileNames(const Quarnel::XMLDocument& document, std::vector<std::string>& names, std::string& currentName);
