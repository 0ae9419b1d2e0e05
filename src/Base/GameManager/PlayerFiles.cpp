/*
 * Turns profiles and game states into XML with a checksum and reads them back. For saving, a Build
 * function fills a document and hashes its data element, then SavePlayerFile writes the text. For
 * loading, ReadPlayerFile parses the file, lets VerifyDocumentChecksum hash the element again and
 * sorts the outcome; ReadProfileNames then takes the names from a users document. Both directions
 * share ComputeElementChecksum, so changing the hash or the way an element becomes text makes
 * existing files read as damaged.
 */
#include "src/Base/GameManager/PlayerFiles.h"

#include "Platform/PathResolver.h"
#include "Quarnel/Core/AtomicFile.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/SaveFolder.h"
#include "Quarnel/Core/StringUtils.h"

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>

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
    // "%" is escaped too, so a name typed as "%2F" becomes "%252F" and cannot collide with an
    // escaped slash. Bytes from 0x80 up, as in UTF-8 letters, pass unchanged.
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '%' || (first && c == '.');
}

void AppendEscape(unsigned char c, std::string& out)
{
    static const char kHex[] = "0123456789ABCDEF";
    // The high four bits come first: ":" is 0x3A and gives "%3A".
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

void AppendHex32(uint32_t value, std::string& out)
{
    static const char kHex[] = "0123456789abcdef";
    // Gives eight digits whatever the value, leading zeros included; EncodeStateFileName counts on
    // that length.
    for (int shift = 28; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0x0F];
}

} // namespace

uint32_t Fnv1a32(const std::string& bytes)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        // The XOR comes before the multiplication, which is what makes this FNV-1a. The product
        // wraps modulo 2^32, as the algorithm requires, so the type must stay unsigned and 32 bits
        // wide.
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

int32_t ComputeElementChecksum(const XMLDocument::XMLElement* element)
{
    if (!element)
        return -1;
    // Hashes above 2147483647 turn negative here. The stored number went through the same cast, so
    // the two still compare equal.
    return static_cast<int32_t>(Fnv1a32(element->GetString(std::string())));
}

std::string GetXmlAttributeString(const XMLDocument::XMLElement& element, const std::string& name)
{
    XMLDocument::XMLAttribute* attribute = element.GetAttribute(name);
    return attribute ? attribute->GetValue() : std::string();
}

bool GetXmlAttributeInt(const XMLDocument::XMLElement& element, const std::string& name, int32_t& value)
{
    std::istringstream in(GetXmlAttributeString(element, name));
    int32_t read = 0;
    // Reading stops at the first character that does not fit, so "12abc" gives 12. Empty text or a
    // number beyond 32 bits fails and leaves value untouched.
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
    XMLDocument::XMLElement* found = nullptr;
    for (const auto& child : document.GetRootElement()->GetChildren())
        if (child->GetName() == name)
            found = child.get();
    return found;
}

bool VerifyDocumentChecksum(const XMLDocument& document, const std::string& elementName)
{
    // A parse error counts as damage at once, before a partly built tree is hashed. ReadPlayerFile
    // handles a file that did not open before it calls this.
    if (document.GetErrorId() != 0 && document.GetErrorId() != kErrorOpeningFile)
        return true;
    // Matches the result for a missing element, so a document with neither a checksum nor the
    // element passes; for a users file, ReadProfileNames then returns false.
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
    // Nine bytes are set aside for "~" and eight hash digits, so a cut name has at most 191 + 9 =
    // 200 bytes.
    const size_t keep = kMaxEncodedNameBytes - 9;
    for (size_t i = 0; i < playerName.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(playerName[i]);
        if (NeedsEscape(c, i == 0))
            AppendEscape(c, encoded);
        else
            encoded += static_cast<char>(c);
        // If 190 bytes are written and an escape brings them to 193, cut stays at 190 and the
        // whole escape is dropped.
        if (encoded.size() <= keep)
            cut = encoded.size();
    }
    // Names of 192 to 200 encoded bytes still go out whole; the cut matters only beyond that.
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
    // The root should hold no earlier "Checksum": verification reads the first one, and a leftover
    // would come before this one.
    root.AddChild(profiles);
    root.AddChild(checksum);
    if (!currentName.empty())
        profiles->AddAttribute(kCurrentPlayerAttribute, currentName);
    for (const std::string& name : names) {
        auto player = std::make_shared<XMLDocument::XMLElement>(kPlayerElementName);
        player->AddAttribute(kNameAttribute, name);
        profiles->AddChild(player);
    }
    // Must follow the last change to profiles, since its attribute and all its players are part of
    // the hashed text.
    SetXmlAttributeInt(*checksum, kValueAttribute, ComputeElementChecksum(profiles.get()));
}

void BuildStateDocument(const Quarnel::SPlayer& player, XMLDocument& document)
{
    XMLDocument::XMLElement& root = *document.GetRootElement();
    player.gameState.SaveToElement(root);
    // The preferences are part of the hashed element, so they have to be written before the loop
    // below.
    Quarnel::WritePreferences(player.preferences, root);
    auto checksum = std::make_shared<XMLDocument::XMLElement>(kChecksumElementName);
    for (const auto& child : root.GetChildren())
        if (child->GetName() == Quarnel::kDataElementName)
            SetXmlAttributeInt(*checksum, kValueAttribute, ComputeElementChecksum(child.get()));
    // Added only after the loop, which walks this same list of children.
    root.AddChild(checksum);
}

bool SavePlayerFile(const XMLDocument& document, const std::string& path)
{
    std::string target = path;
    Quarnel::MakeAbsolutePath(target);
    // The split relies on the absolute path containing "/", and the folder must end with a
    // separator because the name is appended directly.
    size_t slash = target.rfind('/');
    std::string folder = MakeFolderPath(ResolveWritePath(target.substr(0, slash)));
    target = folder + target.substr(slash + 1);
    std::string error;
    if (!Quarnel::WriteFileAtomically(target, document.GetFileText(), &error)) {
        CGameLog::Error("Cannot save the player file {} ({})", {target, error});
        return false;
    }
    return true;
}

EPlayerFileRead ReadPlayerFile(const std::string& path, const std::string& elementName, XMLDocument& document)
{
    if (!document.Load(path) && document.GetErrorId() == kErrorOpeningFile) {
        struct stat info;
        std::string resolved = PathResolver::Instance().ResolvePath(path);
        // Load reports only that opening failed, so stat decides: no such entry means Missing,
        // while denied access or a successful stat means Unreadable.
        if (stat(resolved.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
            return EPlayerFileRead::Missing;
        return EPlayerFileRead::Unreadable;
    }
    // A file that opened but did not parse also arrives here and comes out as Damaged.
    return VerifyDocumentChecksum(document, elementName) ? EPlayerFileRead::Damaged : EPlayerFileRead::Sound;
}

bool ReadProfileNames(const XMLDocument& document, std::vector<std::string>& names, std::string& currentName)
{
    // Cleared first, so a false return leaves both results empty instead of holding old names.
    names.clear();
    currentName.clear();
    XMLDocument::XMLElement* profiles = FindLastRootChild(document, kProfilesElementName);
    if (!profiles)
        return false;
    currentName = GetXmlAttributeString(*profiles, kCurrentPlayerAttribute);
    for (const auto& child : profiles->GetChildren())
        if (child->GetName() == kPlayerElementName && child->HasAttribute(kNameAttribute))
            names.push_back(GetXmlAttributeString(*child, kNameAttribute));
    return true;
}
