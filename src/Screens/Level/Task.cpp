/*
 * Moves found objects from a task's remaining set to its animating set, and reports caption keys
 * without a usable text on the console when the task is built.
 */
#include "src/Screens/Level/Task.h"

#include "Quarnel/Core/Script/ConsoleSink.h"
#include "Quarnel/Saving/StringTable.h"

CTask::CTask(const std::string& singular, const std::string& plural, bool active)
    : m_singular(singular), m_plural(plural), m_active(active)
{
    CheckLocalization(m_singular);
    CheckLocalization(m_plural);
}

void CTask::OnObjectFound(const std::string& name)
{
    m_remaining.erase(name);
    m_animating.insert(name);
}

void CTask::CheckLocalization(const std::string& key)
{
    // An empty key means no caption, as with the default plural, and is not reported.
    if (key.empty())
        return;
    const StringTable& table = StringTable::Instance();
    // HasString is asked first so that a missing key and one with empty text get different
    // messages.
    if (!table.HasString(key)) {
        ConsoleSink::Instance().ConsolePrint("ERROR: std::string \"" + key + "\" was not found in localization");
        ConsoleSink::Instance().ShowConsole();
    } else if (table.GetString(key).empty()) {
        ConsoleSink::Instance().ConsolePrint("WARNING: std::string \"" + key + "\" has empty localization");
        ConsoleSink::Instance().ShowConsole();
    }
}
