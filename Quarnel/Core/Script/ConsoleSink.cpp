/*
 * Every print or show request tests m_console: when set it forwards, when null it records in
 * m_kept or m_showRequested until Attach drains both.
 */
#include "Quarnel/Core/Script/ConsoleSink.h"

ConsoleSink& ConsoleSink::Instance()
{
    static ConsoleSink sink;
    return sink;
}

void ConsoleSink::ConsolePrint(const std::string& line)
{
    if (m_console)
        m_console->ConsolePrint(line);
    else {
        m_kept.push_back(line);
        if (m_kept.size() > kMaxKeptLines)
            m_kept.pop_front();
    }
}

void ConsoleSink::ShowConsole()
{
    if (m_console)
        m_console->ShowConsole();
    else
        m_showRequested = true;
}

void ConsoleSink::Attach(IConsoleOutput* console)
{
    m_console = console;
    if (!m_console)
        return;
    // Take the kept state first: the console may print while it replays.
    std::deque<std::string> kept;
    kept.swap(m_kept);
    bool show = m_showRequested;
    m_showRequested = false;
    for (const std::string& line : kept)
        m_console->ConsolePrint(line);
    // Shown last, after the kept lines have been replayed.
    if (show)
        m_console->ShowConsole();
}

void ConsoleSink::Detach()
{
    m_console = nullptr;
}

void ConsoleSink::ClearKept()
{
    m_kept.clear();
    m_showRequested = false;
}
