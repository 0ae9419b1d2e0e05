#pragma once
// One task of a level: the objects still to be found under a localised caption, and those
// found whose flight to the panel is still running. Copyable; the level keeps copies.

#include "Quarnel/Core/Script/HandleClass.h"

#include <string>
#include <unordered_set>

class CTask
{
public:
    // The keys are checked against the string table (a console line when one is missing).
    explicit CTask(const std::string& singular, const std::string& plural = std::string(), bool active = false);

    void AddObject(const std::string& name) { m_remaining.insert(name); }
    bool HasObject(const std::string& name) const { return m_remaining.count(name) != 0; }
    const std::string& GetTextSingular() const { return m_singular; }
    const std::string& GetTextPlural() const { return m_plural; }
    bool IsActiveObjectTask() const { return m_active; }
    int GetNumberOfObjects() const { return static_cast<int>(m_remaining.size()); }
    int GetNumberOfObjectsWithFindAnimationPlaying() const { return static_cast<int>(m_animating.size()); }
    const std::unordered_set<std::string>& GetObjects() const { return m_remaining; }

    // Remaining -> animating.
    void OnObjectFound(const std::string& name);
    void OnFindAnimationFinished(const std::string& name) { m_animating.erase(name); }

    static void CheckLocalization(const std::string& key);

private:
    std::string m_singular;
    std::string m_plural;
    std::unordered_set<std::string> m_remaining;
    std::unordered_set<std::string> m_animating;
    bool m_active = false;
};

// A task a script made is its own; one of a level's reaches Lua as a handle that dies with
// the level (ObjectHandle.h).
template <> struct Quarnel::ScriptSupport::IsHandleClass<CTask> : std::true_type
{
};
