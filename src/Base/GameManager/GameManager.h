#pragma once
// The one game-wide object of the game: the game's screen controller (current screen and
// history stack), the player profiles with the users file and the
// players' state files (see PlayerFiles.h), the preferences of the current player with
// their effects on audio, window mode, cursor and "app.ini", and the global timer on which
// delayed script calls survive screen changes.
//
// What the game application uses: SetUsersFile and LoadPlayers once at init, after which
// the manager exists (its constructor sets the Lua global "GM" and runs
// "data/Scripts/GameInit.lua"); GetGlobalTimer, which it updates each frame unless paused
// and on which it schedules its own actions (the manager never updates it); GetCurrPlayer
// for the full-screen preference after a window toggle; SavePlayers and FinishSaving at exit.
//
// The player files are written on a thread of the manager's own (CBackgroundFileWriter),
// so a save costs the frame no wait for the disk; reads and deletions of player files
// wait for it first, and so does the destructor.
//
// The manager owns every player record it makes and keeps it until it is destroyed at
// program exit, also after the profile was deleted, since scripts may still hold it.
// Main thread only.

#include "Quarnel/Core/BackgroundFileWriter.h"
#include "Quarnel/Core/Timer/Timer.h"
#include "Quarnel/GUI/ScreenController.h"
#include "Quarnel/Saving/Player.h"
#include "src/Base/GameManager/PlayerFiles.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class IGameManagerHost;

class CGameManager : public Quarnel::CScreenController
{
public:
    // Without a host the manager uses the running program's (CEngineGameManagerHost).
    explicit CGameManager(IGameManagerHost* host = nullptr);
    virtual ~CGameManager();
    CGameManager(const CGameManager&) = delete;
    CGameManager& operator=(const CGameManager&) = delete;

    // The one game manager, made on first use and destroyed at exit. While a manager is
    // being constructed (GameInit.lua runs inside the constructor) that one is returned,
    // so a script asking for it then does not make a second.
    static CGameManager* Instance();
    // Whether that manager exists (scripts' references to it and its players ask).
    static bool IsLive(const CGameManager* manager);

    // Users file = save folder + relativePath.
    void SetUsersFile(const std::string& relativePath);
    const std::string& GetUsersFile() const { return m_usersFile; }

    // Reads the users file and every listed state file; always true. Outcome in
    // last_players_load_result_. A state file is found whatever the case of its name,
    // unless it is the file of another listed profile.
    bool LoadPlayers();
    // Hands the state files whose content differs from what was last written or read, then
    // the users file when its list changed (and at the first save after a load), to the
    // writer, and returns without waiting for the disk. Once the users file is written,
    // the state files no profile names any more and the temporary files killed writers
    // left are removed. False (with a Warning row) when the users file could not be read:
    // nothing is written then. A write that fails is an Error and a Warning row, and the
    // file is written again at the next save.
    bool SavePlayers();
    // Waits until everything saved so far is on disk; false when a write failed since the
    // last call.
    bool FinishSaving();

    // First profile whose name equals name ignoring case; null when none.
    Quarnel::SPlayer* GetPlayer(std::string name) const;
    Quarnel::SPlayer* GetCurrPlayer() const { return m_currentPlayer; }
    int GetProfilesCount() const { return static_cast<int>(m_players.size()); }
    std::vector<Quarnel::SPlayer*>& GetPlayers() { return m_players; }

    // Names compare exactly from here on. A name with a NUL byte is refused (no XML file
    // can hold it).
    bool AddPlayer(const std::string& name);
    bool DeletePlayer(const std::string& name);
    // Makes the named profile current and applies its preferences; "" selects nobody.
    // Always false.
    bool SelectPlayer(const std::string& name, bool silent);

    bool IsDebugTasksMode() const { return false; }

    float GetMusicVolume() const;
    void SetMusicVolume(float volume);
    float GetSoundVolume() const;
    void SetSoundVolume(float volume);
    bool GetFullScreen() const;
    void SetFullScreen(bool fullScreen);
    bool GetShowCustomCursor() const;
    void SetShowCustomCursor(bool show);

    Quarnel::Timer& GetGlobalTimer() { return m_globalTimer; }
    IGameManagerHost& GetHost() { return *m_host; }

    // The state file of a profile name: save folder + "data\" + encoded name + "_state.xml".
    std::string StateFilePath(const std::string& name) const;
    // Its file name alone: the encoded name + "_state.xml".
    static std::string StateFileName(const std::string& name);

    // "", "profiles list corrupted" or "profile corrupted:" + name: the last problem found.
    std::string last_players_load_result_;

private:
    Quarnel::SPlayer* FindExact(const std::string& name) const;
    Quarnel::SPlayer* MakeRecord(const std::string& name, const std::string& path);
    // Where an older version kept the state file of a name that the encoding changes but
    // that was a plain file name ("100%"); empty for other names.
    std::string LegacyStateFilePath(const std::string& name) const;
    std::string DataFolder() const;
    void SetAsideDamagedFiles();
    // The state file names that no clean-up may remove: every listed profile's own, and
    // the file a loaded profile was read from.
    std::set<std::string> KeptFileNames() const;
    // Forgets what the files whose writes failed hold, so that the next save writes them.
    void ForgetFailedWrites();

    std::vector<Quarnel::SPlayer*> m_players;
    Quarnel::SPlayer* m_currentPlayer = nullptr;
    std::string m_usersFile;
    Quarnel::Timer m_globalTimer;

    std::unique_ptr<IGameManagerHost> m_ownHost;
    IGameManagerHost* m_host;
    std::vector<std::unique_ptr<Quarnel::SPlayer>> m_records;
    // Listed profiles whose state file is there but could not be read: kept in the users
    // file and their files left alone, so a passing read failure loses nothing.
    std::vector<std::string> m_heldBack;
    // The names of the files they were found under.
    std::vector<std::string> m_heldBackFiles;
    // The users file is there but could not be read: never written over.
    bool m_usersFileUnreadable = false;

    // What each state file (by file name) holds as this manager last wrote or read it.
    std::map<std::string, SStateFileContent> m_written;
    // The users file's list and current player as last handed to the writer.
    bool m_usersWritten = false;
    std::vector<std::string> m_writtenNames;
    std::string m_writtenCurrent;
    bool m_writeFailed = false;
    // Last, so that it finishes its writes before anything else of the manager goes.
    std::unique_ptr<Quarnel::CBackgroundFileWriter> m_writer;
};

// Script "SetCurrPlayer": SelectPlayer, not silent.
bool SetCurrPlayer(CGameManager& manager, const std::string& name);

// Delayed script calls: after the delay, on the given timer (the current screen's when
// null), call the global Lua function of that name, or run the text as a chunk; the
// global form always uses the game manager's global timer. The call runs once, on the
// first update of that timer after the delay has run down (a delay of 0: the next update).
// A timer that no longer exists is a script error; without a timer and a current screen
// of the game manager the call is dropped with a Warning row.
void DelayScriptFunctionCall(const std::string& functionName, float delay, Quarnel::Timer* timer);
void DelayScriptDoString(const std::string& chunk, float delay, Quarnel::Timer* timer);
void DelayGlobalScriptDoString(const std::string& chunk, float delay);

// The global timer's controls: "GTimerPause", "GTimerContinue", "GTimerPaused", "GTimerClear".
void GlobalTimerPause();
void GlobalTimerContinue();
bool GlobalTimerPaused();
void GlobalTimerClear();

// Scripts hold the manager and its players through handles that die with it.
template <> struct Quarnel::ScriptSupport::IsHandleClass<CGameManager> : std::true_type
{
};
