/*
 * Keeps a two-level map from tag to state name to a shared record of values, and converts it to
 * and from XML. Lookups that only read go through find and leave the map alone, while adding,
 * removing a state and clearing a named tag index it and can create an empty tag. Loading rebuilds
 * the map through AddState, so repeated entries gather in one record. Records are held by shared
 * pointer, so copying a game state has to clone them.
 */
#include "Quarnel/Saving/GameState.h"

#include "Quarnel/Core/GameLog.h"

#include <algorithm>

namespace Quarnel {

const char* const kDataElementName = "Data";
// Initialised from a literal at compile time, so it is ready as a default argument even during the
// start-up of other globals.
const char* const CGameState::DEFAULT_TAG_NAME = "Default";

namespace {

// Reading and writing share these names; changing one makes Load skip the matching content of
// files already saved.
const char kRootElementName[] = "GameState";
const char kTagsElementName[] = "Tags";
const char kTagElementName[] = "Tag";
const char kStateElementName[] = "State";
const char kNameAttribute[] = "Name";
const char kValueAttribute[] = "Value";

// Where the set operation's check sits in the source the game's logs have always named.
const char kSetStateSourceFile[] = ".\\Quarnel\\Saving\\GameState.cpp";
const int kSetStateSourceLine = 85;

// Clones each record. Copying the map alone would copy just the pointers, and a change in one game
// state would then show in the other.
CGameState::Tags CopyTags(const CGameState::Tags& tags)
{
    CGameState::Tags copy;
    for (const auto& tag : tags) {
        CGameState::States& states = copy[tag.first];
        for (const auto& state : tag.second)
            states.emplace(state.first, std::make_shared<CGameState::CGameStateRecord>(*state.second));
    }
    return copy;
}

} // namespace

bool CGameState::CGameStateRecord::HasValue(const std::string& value) const
{
    return std::find(m_values.begin(), m_values.end(), value) != m_values.end();
}

void CGameState::CGameStateRecord::RemoveValue(const std::string& value)
{
    m_values.erase(std::remove(m_values.begin(), m_values.end(), value), m_values.end());
}

std::string CGameState::CGameStateRecord::Get(unsigned index) const
{
    return index < m_values.size() ? m_values[index] : std::string();
}

CGameState::CGameState() = default;

CGameState::CGameState(const std::string& path, EWriteBack writeBack) : m_path(path), m_writeBack(writeBack)
{
    Load(path);
}

// m_writeBack is left out on purpose of the list and takes its in-class default, Never.
CGameState::CGameState(const CGameState& other) : m_tags(CopyTags(other.m_tags)), m_path(other.m_path) {}

CGameState& CGameState::operator=(const CGameState& other)
{
    if (this != &other) {
        m_tags = CopyTags(other.m_tags);
        m_path = other.m_path;
    }
    return *this;
}

CGameState::~CGameState()
{
    if (m_writeBack == EWriteBack::OnDestroy)
        Write();
}

// Null when either the tag or the state is absent; the pointer stays owned by the map.
const CGameState::CGameStateRecord* CGameState::FindRecord(const std::string& name, const std::string& tag) const
{
    auto t = m_tags.find(tag);
    if (t == m_tags.end())
        return nullptr;
    auto s = t->second.find(name);
    return s == t->second.end() ? nullptr : s->second.get();
}

void CGameState::AddState(const std::string& name, const std::string& value, const std::string& tag)
{
    // Indexing creates a missing tag and a null record pointer, which must be filled before use.
    // Adding "a" and then "b" to a new state leaves the values a, b in that order.
    std::shared_ptr<CGameStateRecord>& record = m_tags[tag][name];
    if (!record)
        record = std::make_shared<CGameStateRecord>();
    record->AddValue(value);
}

void CGameState::SetState(const std::string& name, const std::string& value, const std::string& tag)
{
    if (!HasState(name, tag)) {
        AddState(name, value, tag);
        return;
    }
    // HasState has just found the record, so this indexing creates nothing and the pointer is not
    // null.
    CGameStateRecord& rec = *m_tags[tag][name];
    if (rec.GetSize() != 1) {
        CGameLog::Error("Assertion failed: (rec.GetSize() == 1)<br>{}({}) {}: ",
                        {kSetStateSourceFile, std::to_string(kSetStateSourceLine), __PRETTY_FUNCTION__});
        // A record emptied through its own operations has no first value to replace.
        if (rec.m_values.empty()) {
            rec.m_values.push_back(value);
            return;
        }
    }
    // With the values a, b, c, setting x logs the error and leaves x, b, c.
    rec.m_values[0] = value;
}

bool CGameState::HasState(const std::string& name, const std::string& tag) const
{
    return FindRecord(name, tag) != nullptr;
}

CGameState::CGameStateRecord& CGameState::GetState(const std::string& name, const std::string& tag)
{
    auto t = m_tags.find(tag);
    if (t != m_tags.end()) {
        auto s = t->second.find(name);
        if (s != t->second.end())
            return *s->second;
    }
    m_missing = CGameStateRecord();
    return m_missing;
}

std::shared_ptr<CGameState::CGameStateRecord> CGameState::GetStateShared(const std::string& name,
                                                                         const std::string& tag)
{
    auto t = m_tags.find(tag);
    if (t != m_tags.end()) {
        auto s = t->second.find(name);
        if (s != t->second.end())
            return s->second;
    }
    // Each miss gets its own record, unlike in GetState, so holders cannot see each other's
    // values.
    return std::make_shared<CGameStateRecord>();
}

void CGameState::RemoveState(const std::string& name, const std::string& tag)
{
    // A tag that did not exist is left behind empty, and is then saved as a "Tag" element without
    // children.
    m_tags[tag].erase(name);
}

void CGameState::RemoveStateValue(const std::string& name, const std::string& value, const std::string& tag)
{
    auto t = m_tags.find(tag);
    if (t == m_tags.end())
        return;
    auto s = t->second.find(name);
    if (s == t->second.end())
        return;
    s->second->RemoveValue(value);
    // Dropping the emptied record makes HasState false again. The iterator s is invalid after this
    // call.
    if (s->second->GetSize() == 0)
        RemoveState(name, tag);
}

void CGameState::Clear(const std::string& tag)
{
    // The empty string means everything here, so a tag whose name is empty cannot be cleared by
    // itself.
    if (tag.empty())
        m_tags.clear();
    else
        m_tags[tag].clear();
}

// m_path is not touched: after loading another file, Write still goes to the remembered path.
bool CGameState::Load(const std::string& path)
{
    XMLDocument document(kRootElementName);
    if (!document.Load(path))
        return false;
    // Cleared only once the document has loaded, which keeps the old content on failure.
    Clear();
    for (const auto& data : document.GetRootElement()->GetChildren()) {
        if (data->GetName() != kDataElementName)
            continue;
        for (const auto& tags : data->GetChildren()) {
            if (tags->GetName() != kTagsElementName)
                continue;
            // The children's element names are not checked here or one level down; the attributes
            // alone decide. A tag without usable states is not created, so empty tags do not
            // survive saving and loading.
            for (const auto& tagElement : tags->GetChildren()) {
                const XMLDocument::XMLAttribute* tag = tagElement->GetAttribute(kNameAttribute);
                if (!tag)
                    continue;
                for (const auto& state : tagElement->GetChildren()) {
                    const XMLDocument::XMLAttribute* name = state->GetAttribute(kNameAttribute);
                    const XMLDocument::XMLAttribute* value = state->GetAttribute(kValueAttribute);
                    if (name && value)
                        AddState(name->GetValue(), value->GetValue(), tag->GetValue());
                }
            }
        }
        break; // only the first "Data" counts
    }
    return true;
}

void CGameState::SaveToElement(XMLDocument::XMLElement& parent) const
{
    auto data = std::make_shared<XMLDocument::XMLElement>(kDataElementName);
    parent.AddChild(data);
    auto tags = std::make_shared<XMLDocument::XMLElement>(kTagsElementName);
    data->AddChild(tags);
    for (const auto& tag : m_tags) {
        auto tagElement = std::make_shared<XMLDocument::XMLElement>(kTagElementName);
        tagElement->AddAttribute(kNameAttribute, tag.first);
        tags->AddChild(tagElement);
        for (const auto& state : tag.second) {
            // One "State" element is written per value: a state holding 10 and 20 becomes two
            // elements with the same name, which Load appends back in that order. A record without
            // values writes nothing and is therefore gone after a reload.
            for (const std::string& value : state.second->GetValues()) {
                auto stateElement = std::make_shared<XMLDocument::XMLElement>(kStateElementName);
                stateElement->AddAttribute(kNameAttribute, state.first);
                stateElement->AddAttribute(kValueAttribute, value);
                tagElement->AddChild(stateElement);
            }
        }
    }
}

bool CGameState::Save(const std::string& path) const
{
    XMLDocument document(kRootElementName);
    SaveToElement(*document.GetRootElement());
    return document.Save(path);
}

bool CGameState::Write() const
{
    return Save(m_path);
}

} // namespace Quarnel
