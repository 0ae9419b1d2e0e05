/*
 * Builds, names, compares, reads and clears out the users file and the state files. Writing goes
 * through BuildUsersDocument or BuildStateDocument, which fill the content element first and hash
 * it last. Reading goes through ReadPlayerFile, which loads a document and recomputes that hash;
 * ReadProfileNames then takes the names from a users document. Both directions share
 * ComputeElementChecksum, so a change in how an element turns into text makes the files already on
 * disk read as damaged. No function here keeps state between calls.
 */
#include "src/Base/GameManager/PlayerFiles.h"

#include "Platform/PathResolver.h"
#include "Quarnel/Core/AtomicFile.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/SaveFolder.h"
#include "Quarnel/Core/StringUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// The header's extern declarations give these constants external linkage; without that include,
// const objects at namespace scope would be private to this file.
const char* const kUsersRootElementName = "Players";
const char* const kStateRootElementName = "GameState";
const char* const kProfilesElementName = "Profiles";
const char* const kPlayerElementName = "Player";
const char* const kChecksumElementName = "Checksum";
const char* const kStateFileSuffix = "_state.xml";
const char* const kSetAsideSuffix = ".corrupt";

namespace {

using Quarnel::XMLDocument;

const char kValueAttribute[] = "Value";
const char kNameAttribute[] = "Name";
const char kCurrentPlayerAttribute[] = "CurrentPlayer";

// TinyXML's error id for a file that did not open.
const int kErrorOpeningFile = 2;

// Room for the suffixes, the set-aside suffix and the atomic writer's temporary suffix
// within the 255 bytes a file name may have.
const size_t kMaxEncodedNameBytes = 200;

bool NeedsEscape(unsigned char c, bool first)
{
    // "%" is escaped too, so a typed "%2F" becomes "%252F" and cannot be mistaken for an escaped
    // "/". Bytes from 0x80 up pass unchanged, which keeps UTF-8 names readable.
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '%' || (first && c == '.');
}

void AppendEscape(unsigned char c, std::string& out)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

void AppendHex32(uint32_t value, std::string& out)
{
    // Eight digits with leading zeros, highest first: 0x1F gives "0000001f". EncodeStateFileName
    // counts on that fixed width.
    static const char kHex[] = "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0x0F];
}

} // namespace

uint32_t Fnv1a32(const std::string& bytes)
{
    uint32_t hash = 2166136261u;
    // The bytes are taken as unsigned: a negative char would be sign-extended and flip the upper
    // 24 bits in the XOR. The multiplication wraps modulo 2^32, as the hash intends. Empty input
    // returns the starting value.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

int32_t ComputeElementChecksum(const XMLDocument::XMLElement* element)
{
    if (!element)
        return -1;
    // Hashes above 2147483647 come out negative: the hash of an empty text, 2166136261, is stored
    // as -2128831035.
    return static_cast<int32_t>(Fnv1a32(element->GetString(std::string())));
}

std::string GetXmlAttributeString(const XMLDocument::XMLElement& element, const std::string& name)
{
    XMLDocument::XMLAttribute* attribute = element.GetAttribute(name);
    return attribute ? attribute->GetValue() : std::string();
}

bool GetXmlAttributeInt(const XMLDocument::XMLElement& element, const std::string& name, int32_t& value)
{
    // Reads a leading integer and ignores what follows, so "12abc" gives 12. Empty, non-numeric or
    // out-of-range text fails. The local variable keeps value untouched then, since a failed
    // extraction may itself store 0 or a limit.
    std::istringstream in(GetXmlAttributeString(element, name));
    int32_t read = 0;
    if (!(in >> read))
        return false;
    value = read;
    return true;
}

void SetXmlAttributeInt(XMLDocument::XMLElement& element, const std::string& name, int32_t value)
{
    std::ostringstream out;
    out << value;
    element.AddAttribute(name, out.str());
}

XMLDocument::XMLElement* FindLastRootChild(const XMLDocument& document, const std::string& name)
{
    // There is no break, so a later child of the same name wins. The document owns the result,
    // which must not outlive it.
    XMLDocument::XMLElement* found = nullptr;
    for (const auto& child : document.GetRootElement()->GetChildren())
        if (child->GetName() == name)
            found = child.get();
    return found;
}

bool VerifyDocumentChecksum(const XMLDocument& document, const std::string& elementName)
{
    if (document.GetErrorId() != 0 && document.GetErrorId() != kErrorOpeningFile)
        return true;
    // The default equals the checksum of a missing element, so a document with neither a
    // "Checksum" value nor the named element passes, while one that has the element but no value
    // counts as damaged.
    int32_t stored = -1;
    bool storedReads = true;
    for (const auto& child : document.GetRootElement()->GetChildren()) {
        if (child->GetName() == kChecksumElementName && child->HasAttribute(kValueAttribute)) {
            storedReads = GetXmlAttributeInt(*child, kValueAttribute, stored);
            break;
        }
    }
    if (!storedReads)
        return true;
    return stored != ComputeElementChecksum(FindLastRootChild(document, elementName));
}

std::string EncodeStateFileName(const std::string& playerName)
{
    std::string encoded;
    // Where the cut may fall: never inside an escape.
    size_t cut = 0;
    // The nine bytes held back are "~" and eight hash digits. A name of 201 plain letters is cut
    // to 191 and ends up at exactly 200 bytes; one of 200 letters stays whole.
    const size_t keep = kMaxEncodedNameBytes - 9;
    for (size_t i = 0; i < playerName.size(); ++i) {
        // As a signed char, a byte from 0x80 up would be negative and could not be told from a
        // control byte by the range test.
        unsigned char c = static_cast<unsigned char>(playerName[i]);
        if (NeedsEscape(c, i == 0))
            AppendEscape(c, encoded);
        else
            encoded += static_cast<char>(c);
        if (encoded.size() <= keep)
            cut = encoded.size();
    }
    if (encoded.size() <= kMaxEncodedNameBytes)
        return encoded;
    encoded.resize(cut);
    encoded += '~';
    AppendHex32(Fnv1a32(playerName), encoded);
    return encoded;
}

void BuildUsersDocument(const std::vector<std::string>& names, const std::string& currentName, XMLDocument& document)
{
    XMLDocument::XMLElement& root = *document.GetRootElement();
    auto profiles = std::make_shared<XMLDocument::XMLElement>(kProfilesElementName);
    auto checksum = std::make_shared<XMLDocument::XMLElement>(kChecksumElementName);
    root.AddChild(profiles);
    root.AddChild(checksum);
    if (!currentName.empty())
        profiles->AddAttribute(kCurrentPlayerAttribute, currentName);
    for (const std::string& name : names) {
        auto player = std::make_shared<XMLDocument::XMLElement>(kPlayerElementName);
        player->AddAttribute(kNameAttribute, name);
        profiles->AddChild(player);
    }
    // Hashed only now, when the current player and all the names are in place; anything added to
    // profiles afterwards would make the file read as damaged. The value sits in a sibling
    // element, so storing it does not alter the hashed text.
    SetXmlAttributeInt(*checksum, kValueAttribute, ComputeElementChecksum(profiles.get()));
}

void BuildStateDocument(const Quarnel::SPlayer& player, XMLDocument& document)
{
    XMLDocument::XMLElement& root = *document.GetRootElement();
    player.gameState.SaveToElement(root);
    // The preferences go into the element that is hashed below, so this must come before the
    // checksum.
    Quarnel::WritePreferences(player.preferences, root);
    auto checksum = std::make_shared<XMLDocument::XMLElement>(kChecksumElementName);
    for (const auto& child : root.GetChildren())
        if (child->GetName() == Quarnel::kDataElementName)
            SetXmlAttributeInt(*checksum, kValueAttribute, ComputeElementChecksum(child.get()));
    root.AddChild(checksum);
}

std::string PlayerFolderDiskPath(const std::string& folder, bool makeFolders)
{
    std::string target = folder;
    Quarnel::MakeAbsolutePath(target);
    // Trailing slashes go so that exactly one can be put back at the end; the size test keeps a
    // bare "/" from becoming empty.
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    target = ResolveWritePath(target);
    return makeFolders ? MakeFolderPath(target) : target + "/";
}

std::string PlayerFileDiskPath(const std::string& path, bool makeFolders)
{
    std::string target = path;
    Quarnel::MakeAbsolutePath(target);
    size_t slash = target.rfind('/');
    // Only the folder part passes through ResolveWritePath. The split relies on MakeAbsolutePath
    // leaving a "/" in the path.
    return PlayerFolderDiskPath(target.substr(0, slash), makeFolders) + target.substr(slash + 1);
}

std::string FileNameOf(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ReportUnsavedPlayerFile(const std::string& path, const std::string& error)
{
    CGameLog::Error("Cannot save the player file {} ({})", {path, error});
}

bool IsStateFileName(const std::string& name)
{
    const size_t suffix = std::strlen(kStateFileSuffix);
    // The size test comes first because the unsigned subtraction would wrap for a shorter name.
    // The bare suffix counts as a state file; it is what an empty player name yields.
    return name.size() >= suffix && name.compare(name.size() - suffix, suffix, kStateFileSuffix) == 0;
}

SStateFileContent StateFileContentOf(const Quarnel::SPlayer& player)
{
    return SStateFileContent{player.gameState, player.preferences};
}

namespace {

bool SameVolume(float a, float b)
{
    // Comparing bytes makes a NaN equal to an identical NaN, where == would report a change at
    // each comparison. In turn, 0.0 and -0.0 count as different.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameRecords(const Quarnel::CGameState::States& a, const Quarnel::CGameState::States& b)
{
    // Equal sizes let the loop test only i against its end. Entries are paired by position, so
    // both containers must iterate equal keys in the same order.
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first)
            return false;
        // A null record compares equal to one with no values.
        static const std::vector<std::string> kNone;
        const std::vector<std::string>& x = i->second ? i->second->GetValues() : kNone;
        const std::vector<std::string>& y = j->second ? j->second->GetValues() : kNone;
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

bool HoldsContent(const Quarnel::SPlayer& player, const SStateFileContent& content)
{
    const Quarnel::PlayerPreferences& p = player.preferences;
    const Quarnel::PlayerPreferences& q = content.preferences;
    if (!SameVolume(p.musicVolume, q.musicVolume) || !SameVolume(p.soundVolume, q.soundVolume) ||
        p.fullscreen != q.fullscreen || p.customCursor != q.customCursor)
        return false;
    const Quarnel::CGameState::Tags& a = player.gameState.GetTags();
    const Quarnel::CGameState::Tags& b = content.gameState.GetTags();
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !SameRecords(i->second, j->second))
            return false;
    return true;
}

std::vector<std::string> RemoveUnlistedPlayerFiles(const std::string& folder, const std::set<std::string>& keep,
                                                   const std::string& usersFileName)
{
    std::vector<std::string> removed;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return removed;
    // The names are collected before anything is deleted, because POSIX leaves open what readdir
    // returns for entries removed during the scan.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        names.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        // A non-empty target marks a leftover temporary, which goes even when its target is in
        // keep. Other names go only if they are state files absent from keep, which holds full
        // file names with the suffix.
        std::string target = Quarnel::TargetOfStrayTemporary(name);
        bool unlisted = target.empty() ? IsStateFileName(name) && keep.count(name) == 0
                                       : IsStateFileName(target) || target == usersFileName;
        if (!unlisted)
            continue;
        struct stat info;
        std::string path = folder + name;
        // lstat does not follow symbolic links, so a link fails the regular-file test and stays. A
        // file that cannot be unlinked is skipped and not reported as removed.
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(path.c_str()) == 0)
            removed.push_back(name);
    }
    return removed;
}

EPlayerFileRead ReadPlayerFile(const std::string& path, const std::string& elementName, XMLDocument& document)
{
    if (!document.Load(path) && document.GetErrorId() == kErrorOpeningFile) {
        struct stat info;
        std::string resolved = PathResolver::Instance().ResolvePath(path);
        // errno is read straight after the failing stat, before another call can change it.
        // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
        // Other failures, such as EACCES, leave its existence open and give Unreadable.
        if (stat(resolved.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
            return EPlayerFileRead::Missing;
        return EPlayerFileRead::Unreadable;
    }
    // A load that failed for another reason also arrives here; its error id makes the check return
    // true, hence Damaged.
    return VerifyDocumentChecksum(document, elementName) ? EPlayerFileRead::Damaged : EPlayerFileRead::Sound;
}

bool ReadProfileNames(const XMLDocument& document, std::vector<std::string>& names, std::string& currentName)
{
    names.clear();
    currentName.clear();
    // Takes the last "Profiles", the same one the checksum covers. Both outputs are already
    // cleared, so a false result leaves them empty. Repeated names are kept as they stand.
    XMLDocument::XMLElement* profiles = FindLastRootChild(document, kProfilesElementName);
    if (!profiles)
        return false;
    currentName = GetXmlAttributeString(*profiles, kCurrentPlayerAttribute);
    for (const auto& child : profiles->GetChildren())
        if (child->GetName() == kPlayerElementName && child->HasAttribute(kNameAttribute))
            names.push_back(GetXmlAttributeString(*child, kNameAttribute));
    return true;
}
