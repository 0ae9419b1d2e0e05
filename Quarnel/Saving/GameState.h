#pragma once
// A player's progress: named records of text values, grouped by tag. For each tag a set of
// states, for each state an ordered list of values; tags and states are ordered by the
// bytes of their names. The content is written as a "GameState" XML file, or appended as
// a "Data" element to another document (the player files).
//
// Only a game state made by the script constructor (path alone) writes its file when it is
// destroyed; copies, assignments and the other constructors never write on their own.
// Records are shared: one returned by GetStateShared stays valid after its state is
// removed or the state reloaded, it is then detached and no longer part of this state.
// Main thread only.

#include "Quarnel/Core/Script/HandleClass.h"
#include "Quarnel/Saving/XMLDocument.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quarnel {

// The element holding a game state in a file; the player preferences sit in it too.
extern const char* const kDataElementName;

class CGameState
{
public:
    class CGameStateRecord
    {
    public:
        void AddValue(const std::string& value) { m_values.push_back(value); }
        bool HasValue(const std::string& value) const;
        // Removes every value equal to value.
        void RemoveValue(const std::string& value);
        unsigned GetSize() const { return static_cast<unsigned>(m_values.size()); }
        // A copy of the value at index (from 0); empty past the end.
        std::string Get(unsigned index) const;
        const std::vector<std::string>& GetValues() const { return m_values; }

    private:
        friend class CGameState;
        std::vector<std::string> m_values;
    };

    enum class EWriteBack
    {
        Never,
        OnDestroy
    };

    static const char* const DEFAULT_TAG_NAME;

    CGameState();
    // Remembers path and loads it (a missing file leaves the state empty). The one-argument
    // form is the script constructor: its object writes path back when it is destroyed.
    explicit CGameState(const std::string& path, EWriteBack writeBack = EWriteBack::OnDestroy);
    // Copies tags and path, never the duty to write on destruction.
    CGameState(const CGameState& other);
    // Copies tags and path; this object keeps its own duty to write (or not).
    CGameState& operator=(const CGameState& other);
    ~CGameState();

    void AddState(const std::string& name, const std::string& value, const std::string& tag = DEFAULT_TAG_NAME);
    // Makes value the state's only value; a state holding several values is an error that
    // is logged, and then only its first value is replaced.
    void SetState(const std::string& name, const std::string& value, const std::string& tag = DEFAULT_TAG_NAME);
    bool HasState(const std::string& name, const std::string& tag = DEFAULT_TAG_NAME) const;
    // The stored record; for a state that does not exist an empty record that belongs to
    // no state (and is emptied by the next such call).
    CGameStateRecord& GetState(const std::string& name, const std::string& tag = DEFAULT_TAG_NAME);
    // The stored record as a shared reference (for script holders); for a state that does
    // not exist a new empty record that belongs to no state.
    std::shared_ptr<CGameStateRecord> GetStateShared(const std::string& name,
                                                     const std::string& tag = DEFAULT_TAG_NAME);
    void RemoveState(const std::string& name, const std::string& tag = DEFAULT_TAG_NAME);
    // Removes every equal value; a state left without values is removed.
    void RemoveStateValue(const std::string& name, const std::string& value, const std::string& tag = DEFAULT_TAG_NAME);
    // Empties tag (creating it empty when absent); an empty tag removes every tag.
    void Clear(const std::string& tag);
    void Clear() { Clear(std::string()); }

    const std::string& GetPath() const { return m_path; }

    // Replaces everything by the file's content; on failure false and nothing changes.
    bool Load(const std::string& path);
    // Writes the state to path (the remembered path stays); false when the file could not
    // be written (the old file then stays whole).
    bool Save(const std::string& path) const;
    // Save to the remembered path.
    bool Write() const;
    // Appends the "Data" subtree to parent.
    void SaveToElement(XMLDocument::XMLElement& parent) const;

    // Tag name to its states, each state name to its record; ordered by unsigned bytes.
    using States = std::map<std::string, std::shared_ptr<CGameStateRecord>>;
    using Tags = std::map<std::string, States>;
    const Tags& GetTags() const { return m_tags; }

private:
    const CGameStateRecord* FindRecord(const std::string& name, const std::string& tag) const;

    Tags m_tags;
    std::string m_path;
    EWriteBack m_writeBack = EWriteBack::Never;
    CGameStateRecord m_missing;
};

} // namespace Quarnel

// A player's game state belongs to the player: scripts hold it through a handle.
template <> struct Quarnel::ScriptSupport::IsHandleClass<Quarnel::CGameState> : std::true_type
{
};
