#pragma once
// Where the engine's console lines go before the developer console exists. Lines printed
// and show requests made while no console is attached are kept, in order; attaching a
// console hands it every kept line (and a pending show request) and from then on passes
// lines straight through. Only the latest kMaxKeptLines are kept, so a script that fails
// in every frame cannot fill the memory while no console is there. Main thread only.

#include <cstddef>
#include <deque>
#include <string>

// What a console offers the sink.
class IConsoleOutput
{
public:
    virtual ~IConsoleOutput() = default;
    virtual void ConsolePrint(const std::string& line) = 0;
    // Makes the console visible and active.
    virtual void ShowConsole() = 0;
};

class ConsoleSink
{
public:
    static constexpr size_t kMaxKeptLines = 1000;

    static ConsoleSink& Instance();

    void ConsolePrint(const std::string& line);
    void ShowConsole();

    // The console is not owned; detach it before it goes. Attaching another replaces it.
    void Attach(IConsoleOutput* console);
    void Detach();

    // Lines kept since the last attach (or since the start).
    const std::deque<std::string>& KeptLines() const { return m_kept; }
    bool IsShowRequested() const { return m_showRequested; }
    // Forgets kept lines and the show request.
    void ClearKept();

private:
    IConsoleOutput* m_console = nullptr;
    std::deque<std::string> m_kept;
    bool m_showRequested = false;
};
