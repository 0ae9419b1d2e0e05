#include "src/Base/GameManager/GameManager.h"

#include "Quarnel/Core/AtomicFile.h"

#include "Platform/PathResolver.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Singleton.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "src/Base/GameManager/EngineGameManagerHost.h"
#include "src/Base/GameManager/GameManagerScript.h"
#include "src/Base/GameManager/PlayerFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <unordered_set>

using Quarnel::PlayerPreferences;
using Quarnel::SPlayer;
using Quarnel::XMLDocument;

namespace {

const char kGameInitScript[] = "data/Scripts/GameInit.lua";
// Ends in a backslash; paths built from it go through PathResolver::ToSlashPath before they reach
// the C library directly.
const char kDataFolder[] = "data\\";
const char kProfilesListCorrupted[] = "profiles list corrupted";
const char kProfileCorrupted[] = "profile corrupted:";

// Diagnostic labels of the delayed calls' actions.
const char kFunctionCallLabel[] =
    "src\\Base\\GameManager\\GameManager.cpp(703) void DelayScriptFunctionCall(std::string, float, Quarnel::Timer *): ";
const char kDoStringLabel[] =
    "src\\Base\\GameManager\\GameManager.cpp(717) void DelayScriptDoString(std::string, float, Quarnel::Timer *): ";
const char kGlobalDoStringLabel[] =
    "src\\Base\\GameManager\\GameManager.cpp(724) void DelayGlobalScriptDoString(std::string, float): ";

// The manager whose constructor is running: GameInit.lua runs inside it, before the
// singleton holds the instance.
CGameManager* g_constructing = nullptr;

// Managers in existence, for scripts' handles to the manager and its players.
std::unordered_set<const CGameManager*>& LiveManagers()
{
    static std::unordered_set<const CGameManager*> live;
    return live;
}

// Removes the file of exactly that name, never one whose name differs only in case.
void RemoveFile(const std::string& path)
{
    std::remove(PlayerFileDiskPath(path, false).c_str());
}

// Moves a damaged file out of the way rather than deleting it, so it can still be looked at.
// Each copy set aside keeps a name of its own (".corrupt", then ".2.corrupt", ".3.corrupt"
// and on), so a file damaged again does not replace the earlier copy.
void SetAside(const std::string& path)
{
    std::string from = PathResolver::ToSlashPath(path);
    std::string to = from + kSetAsideSuffix;
    bool moved = false;
    for (int copy = 2; !(moved = Quarnel::RenameNoReplace(from, to)) && errno == EEXIST; ++copy)
        to = from + "." + std::to_string(copy) + kSetAsideSuffix;
    if (moved)
        CGameLog::Warning("The damaged player file {} was set aside as {}", {from, FileNameOf(to)});
    else
        CGameLog::Warning("Cannot move the damaged player file {} aside", {from});
    PathResolver::Instance().Invalidate();
}

// Reads a state file through the case-blind resolver, as every read of the game does,
// except that the file of another listed profile (a name that differs only in case) is
// never taken: this profile's own file is then missing. path gets the file read.
EPlayerFileRead ReadStateFile(const std::string& wanted, const std::set<std::string>& listedFiles,
                              XMLDocument& document, std::string& path)
{
    path = PathResolver::Instance().ResolvePath(wanted);
    std::string found = FileNameOf(path);
    if (found != FileNameOf(wanted) && listedFiles.count(found))
        return EPlayerFileRead::Missing;
    return ReadPlayerFile(path, Quarnel::kDataElementName, document);
}

// A timer a script gave, or the current screen's; throws (a script error) for a timer
// that is gone.
Quarnel::Timer* ChooseTimer(Quarnel::Timer* timer)
{
    if (timer) {
        // Asked before the pointer is used, since a script can hold a timer longer than the screen
        // that owned it.
        if (!Quarnel::Timer::IsLive(timer))
            throw std::runtime_error("delayed call on a timer that no longer exists");
        return timer;
    }
    Quarnel::CScreenEx* screen = CGameManager::Instance()->GetCurrentScreen();
    return screen ? screen->GetTimer() : nullptr;
}

void Schedule(Quarnel::Timer* timer, std::function<void()> call, float delay, const char* label)
{
    // A one-run action steps again in an update of 0 seconds (its run time stays 0), so
    // the call would run twice; it runs once.
    auto once = [call = std::move(call), ran = false]() mutable {
        if (ran)
            return;
        // Set before the call, so the action counts as run even when the call throws or leads back
        // into this timer.
        ran = true;
        call();
    };
    timer->Add(std::move(once), delay, label, false, 0.0f, -1.0f, false);
}

// A preference of the current player, or the default without one.
template <typename T> T CurrentOr(const SPlayer* player, T PlayerPreferences::*preference, T fallback)
{
    return player ? player->preferences.*preference : fallback;
}

// The current player keeps the value as given.
template <typename T> void Keep(SPlayer* player, T PlayerPreferences::*preference, T value)
{
    if (player)
        player->preferences.*preference = value;
}

// On the given timer or the current screen's; without either the call is dropped with a
// Warning row (fixed HTML with the script's text in it).
void ScheduleOnScreen(Quarnel::Timer* timer, std::function<void()> call, float delay, const char* label,
                      const char* droppedRow, const std::string& text)
{
    // Throws for a dead timer before anything is scheduled; null only means that there is no
    // current screen to take a timer from.
    Quarnel::Timer* chosen = ChooseTimer(timer);
    if (!chosen) {
        CGameLog::Warning(droppedRow, {text});
        return;
    }
    Schedule(chosen, std::move(call), delay, label);
}

} // namespace

CGameManager::CGameManager(IGameManagerHost* host)
    : m_ownHost(host ? nullptr : new CEngineGameManagerHost()), m_host(host ? host : m_ownHost.get()),
      m_writer(std::make_unique<Quarnel::CBackgroundFileWriter>([](const std::string& path, const std::string& error) {
          ReportUnsavedPlayerFile(path, error);
          CGameLog::Warning("Players not saved completely: a player file could not be written");
      }))
{
    LiveManagers().insert(this);
    CGameManager* outer = g_constructing;
    g_constructing = this;
    ScriptHost::Instance().SetGlobal("GM", GameManagerHandle(this));
    ScriptHost::Instance().DoFile(kGameInitScript);
    g_constructing = outer;
}

CGameManager::~CGameManager()
{
    LiveManagers().erase(this);
}

bool CGameManager::IsLive(const CGameManager* manager)
{
    return LiveManagers().count(manager) != 0;
}

CGameManager* CGameManager::Instance()
{
    if (g_constructing)
        return g_constructing;
    return Quarnel::CSingleton<CGameManager>::Instance();
}

void CGameManager::SetUsersFile(const std::string& relativePath)
{
    // No separator is added, so the save folder must already end in one; DataFolder relies on the
    // same.
    m_usersFile = m_host->GetSaveFolder() + relativePath;
}

std::string CGameManager::DataFolder() const
{
    return m_host->GetSaveFolder() + kDataFolder;
}

std::string CGameManager::StateFilePath(const std::string& name) const
{
    return DataFolder() + StateFileName(name);
}

std::string CGameManager::StateFileName(const std::string& name)
{
    return EncodeStateFileName(name) + kStateFileSuffix;
}

// Compares case and all, unlike GetPlayer: "Anna" and "anna" can be two profiles, and
// GetPlayer("ANNA") gives whichever is listed first.
SPlayer* CGameManager::FindExact(const std::string& name) const
{
    for (SPlayer* player : m_players)
        if (player->name == name)
            return player;
    return nullptr;
}

// Names with a separator could point outside the folder, and a name the encoding leaves alone
// already has this path from StateFilePath, so both give an empty string. The explicit length 3
// makes the NUL part of the search set; without it the string would end before it.
std::string CGameManager::LegacyStateFilePath(const std::string& name) const
{
    // Only a name that was a plain file name inside the folder anyway.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos || EncodeStateFileName(name) == name)
        return std::string();
    return DataFolder() + name + kStateFileSuffix;
}

SPlayer* CGameManager::MakeRecord(const std::string& name, const std::string& path)
{
    // Each record is allocated on its own, so its address stays the same when m_records grows;
    // m_players, m_currentPlayer and scripts hold plain pointers to it.
    m_records.push_back(std::make_unique<SPlayer>(name, path));
    return m_records.back().get();
}

SPlayer* CGameManager::GetPlayer(std::string name) const
{
    for (SPlayer* player : m_players)
        if (PathResolver::EqualNoCase(player->name, name))
            return player;
    return nullptr;
}

bool CGameManager::AddPlayer(const std::string& name)
{
    if (FindExact(name) || std::find(m_heldBack.begin(), m_heldBack.end(), name) != m_heldBack.end())
        return false;
    // An XML file cannot hold a NUL: written into the users file it would make the whole
    // list unreadable at the next start.
    if (name.find('\0') != std::string::npos)
        return false;
    // Behind an unread users file the file may well be a listed player's; nothing is
    // written in that state anyway.
    if (!m_usersFileUnreadable) {
        // A save still on its way could bring the file back after the removal.
        m_writer->Wait();
        RemoveFile(StateFilePath(name));
        m_written.erase(StateFileName(name));
    }
    SPlayer* player = MakeRecord(name, StateFilePath(name));
    // Reads go through the case-blind resolver, which may have found another player's file.
    player->gameState.Clear();
    player->preferences.musicVolume = 0.5f;
    player->preferences.soundVolume = 0.5f;
    player->preferences.fullscreen = m_host->IsFullScreen();
    player->preferences.customCursor = GetShowCustomCursor();
    m_players.push_back(player);
    return true;
}

bool CGameManager::DeletePlayer(const std::string& name)
{
    auto at = std::find_if(m_players.begin(), m_players.end(), [&](SPlayer* p) { return p->name == name; });
    if (at == m_players.end())
        return false;
    m_players.erase(at);
    m_writer->Wait();
    RemoveFile(StateFilePath(name));
    m_written.erase(StateFileName(name));
    if (m_currentPlayer && m_currentPlayer->name == name)
        SelectPlayer(m_players.empty() ? std::string() : m_players.front()->name, false);
    return true;
}

bool CGameManager::SelectPlayer(const std::string& name, bool silent)
{
    // Selecting nobody leaves volumes, window and cursor as they are. An unknown name further down
    // changes nothing at all, not even the current player.
    if (name.empty()) {
        m_currentPlayer = nullptr;
        return false;
    }
    SPlayer* player = FindExact(name);
    if (!player)
        return false;
    // Must come before the setters, which write into the current player: set later, the new
    // player's volumes would overwrite those of the previous one.
    m_currentPlayer = player;
    SetMusicVolume(player->preferences.musicVolume);
    SetSoundVolume(player->preferences.soundVolume);
    // Goes to the host directly rather than through SetFullScreen, so "silent" is passed on and
    // the "Windowed" setting is not touched.
    m_host->SetFullScreen(player->preferences.fullscreen, silent);
    SetShowCustomCursor(player->preferences.customCursor);
    // Reads the mode back, so the preference holds what the window really is, even if the switch
    // did not take place.
    player->preferences.fullscreen = m_host->IsFullScreen();
    return false;
}

bool SetCurrPlayer(CGameManager& manager, const std::string& name)
{
    return manager.SelectPlayer(name, false);
}

void CGameManager::SetAsideDamagedFiles()
{
    SetAside(PathResolver::Instance().ResolvePath(m_usersFile));
    std::string folder = PlayerFolderDiskPath(DataFolder(), false);
    std::vector<std::string> damaged;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (entry->d_type != DT_DIR && IsStateFileName(name))
                damaged.push_back(folder + name);
        }
        closedir(dir);
    }
    for (const std::string& path : damaged)
        SetAside(path);
}

bool CGameManager::LoadPlayers()
{
    // Whatever is still on its way to disk lands before anything is read back.
    FinishSaving();
    m_written.clear();
    m_usersWritten = false;
    last_players_load_result_.clear();
    m_usersFileUnreadable = false;
    XMLDocument users(kUsersRootElementName);
    switch (ReadPlayerFile(m_usersFile, kProfilesElementName, users)) {
    case EPlayerFileRead::Missing:
        break; // the first start
    case EPlayerFileRead::Unreadable:
        m_usersFileUnreadable = true;
        CGameLog::Warning("Cannot read the players file {}; it is left as it is", {m_usersFile});
        break;
    case EPlayerFileRead::Damaged:
        last_players_load_result_ = kProfilesListCorrupted;
        SetAsideDamagedFiles();
        break;
    case EPlayerFileRead::Sound: {
        m_players.clear();
        m_heldBack.clear();
        m_heldBackFiles.clear();
        std::vector<std::string> names;
        std::string currentName;
        if (!ReadProfileNames(users, names, currentName)) {
            last_players_load_result_ = kProfilesListCorrupted;
            break;
        }
        std::set<std::string> listedFiles;
        for (const std::string& name : names)
            listedFiles.insert(StateFileName(name));
        for (const std::string& name : names) {
            std::string path;
            XMLDocument state(Quarnel::kDataElementName);
            EPlayerFileRead read = ReadStateFile(StateFilePath(name), listedFiles, state, path);
            std::string legacy = LegacyStateFilePath(name);
            if (read == EPlayerFileRead::Missing && !legacy.empty()) {
                // Saved before names were encoded; the next save writes the encoded name.
                XMLDocument old(Quarnel::kDataElementName);
                std::string legacyPath;
                if (ReadStateFile(legacy, listedFiles, old, legacyPath) == EPlayerFileRead::Sound) {
                    path = legacyPath;
                    read = EPlayerFileRead::Sound;
                }
            }
            if (read == EPlayerFileRead::Sound) {
                SPlayer* player = MakeRecord(name, path);
                Quarnel::LoadPreferences(player->preferences, path);
                m_players.push_back(player);
                std::string own = StateFileName(name);
                if (FileNameOf(path) == own)
                    m_written.insert_or_assign(own, StateFileContentOf(*player));
                continue;
            }
            if (currentName == name)
                currentName.clear();
            if (read == EPlayerFileRead::Unreadable) {
                m_heldBack.push_back(name);
                m_heldBackFiles.push_back(FileNameOf(path));
                CGameLog::Warning("Cannot read the player file {}; the profile is kept for later", {path});
                continue;
            }
            last_players_load_result_ = kProfileCorrupted + name;
            if (read == EPlayerFileRead::Damaged)
                SetAside(path);
        }
        if (!currentName.empty())
            SelectPlayer(currentName, true);
        break;
    }
    }
    if (!m_currentPlayer) {
        SetMusicVolume(0.5f);
        SetSoundVolume(0.5f);
        m_host->SetFullScreen(true, false);
    }
    return true;
}

std::set<std::string> CGameManager::KeptFileNames() const
{
    std::set<std::string> kept;
    for (const SPlayer* player : m_players) {
        kept.insert(StateFileName(player->name));
        kept.insert(FileNameOf(player->gameState.GetPath()));
    }
    for (const std::string& name : m_heldBack)
        kept.insert(StateFileName(name));
    kept.insert(m_heldBackFiles.begin(), m_heldBackFiles.end());
    return kept;
}

void CGameManager::ForgetFailedWrites()
{
    for (const std::string& path : m_writer->TakeFailedPaths()) {
        m_writeFailed = true;
        std::string name = FileNameOf(path);
        m_written.erase(name);
        if (name == FileNameOf(m_usersFile))
            m_usersWritten = false;
    }
}

bool CGameManager::SavePlayers()
{
    if (m_usersFileUnreadable) {
        // Nothing is written over a players file that could not be read, and a save that
        // wrote nothing answers false rather than the unconditional true of a written one.
        CGameLog::Warning("Players not saved: the players file {} could not be read", {m_usersFile});
        return false;
    }
    ForgetFailedWrites();
    // State files first: a users file on disk never lists a profile whose file is not.
    std::vector<Quarnel::CBackgroundFileWriter::SFile> files;
    std::vector<std::string> names;
    names.reserve(m_players.size() + m_heldBack.size());
    for (SPlayer* player : m_players) {
        names.push_back(player->name);
        std::string name = StateFileName(player->name);
        auto written = m_written.find(name);
        if (written != m_written.end() && HoldsContent(*player, written->second))
            continue;
        XMLDocument state(kStateRootElementName);
        BuildStateDocument(*player, state);
        files.push_back({PlayerFileDiskPath(DataFolder() + name, true), state.GetFileText(), {}});
        m_written.insert_or_assign(name, StateFileContentOf(*player));
    }
    names.insert(names.end(), m_heldBack.begin(), m_heldBack.end());
    std::string current = m_currentPlayer ? m_currentPlayer->name : std::string();
    if (!m_usersWritten || names != m_writtenNames || current != m_writtenCurrent) {
        XMLDocument users(kUsersRootElementName);
        BuildUsersDocument(names, current, users);
        // Only once the users file no longer lists them do the files of deleted profiles go.
        auto removeUnlisted = [folder = PlayerFolderDiskPath(DataFolder(), true), kept = KeptFileNames(),
                               usersName = FileNameOf(m_usersFile)] {
            RemoveUnlistedPlayerFiles(folder, kept, usersName);
        };
        files.push_back({PlayerFileDiskPath(m_usersFile, true), users.GetFileText(), removeUnlisted});
        m_usersWritten = true;
        m_writtenNames = names;
        m_writtenCurrent = current;
    }
    m_writer->Write(std::move(files));
    return true;
}

bool CGameManager::FinishSaving()
{
    m_writer->Wait();
    ForgetFailedWrites();
    bool saved = !m_writeFailed;
    m_writeFailed = false;
    return saved;
}

float CGameManager::GetMusicVolume() const
{
    return CurrentOr(m_currentPlayer, &PlayerPreferences::musicVolume, 0.5f);
}

void CGameManager::SetMusicVolume(float volume)
{
    // The host gets the value with or without a player, but only a current player remembers it. It
    // is passed on as given, with no range check here.
    m_host->SetMusicVolume(volume);
    Keep(m_currentPlayer, &PlayerPreferences::musicVolume, volume);
}

float CGameManager::GetSoundVolume() const
{
    return CurrentOr(m_currentPlayer, &PlayerPreferences::soundVolume, 0.5f);
}

void CGameManager::SetSoundVolume(float volume)
{
    m_host->SetSoundVolume(volume);
    Keep(m_currentPlayer, &PlayerPreferences::soundVolume, volume);
}

bool CGameManager::GetFullScreen() const
{
    return CurrentOr(m_currentPlayer, &PlayerPreferences::fullscreen, true);
}

void CGameManager::SetFullScreen(bool fullScreen)
{
    // The setting is the inverse of the argument: full screen writes 0, windowed writes 1. The
    // record below keeps the requested mode, whereas SelectPlayer stores the one read back.
    m_host->WriteWindowedSetting(fullScreen ? 0 : 1);
    m_host->SetFullScreen(fullScreen, false);
    Keep(m_currentPlayer, &PlayerPreferences::fullscreen, fullScreen);
}

bool CGameManager::GetShowCustomCursor() const
{
    return CurrentOr(m_currentPlayer, &PlayerPreferences::customCursor, true);
}

void CGameManager::SetShowCustomCursor(bool show)
{
    m_host->SetCursorMode(show ? 1 : 3);
    Keep(m_currentPlayer, &PlayerPreferences::customCursor, show);
}

void DelayScriptFunctionCall(const std::string& functionName, float delay, Quarnel::Timer* timer)
{
    // The name is captured by value because the caller's string may be gone when the timer fires.
    ScheduleOnScreen(
        timer, [functionName] { ScriptHost::Instance().CallFunction(functionName); }, delay, kFunctionCallLabel,
        "Timer: no current screen for the call of {}", functionName);
}

void DelayScriptDoString(const std::string& chunk, float delay, Quarnel::Timer* timer)
{
    // The chunk is handed to Lua only when the delay is over, so an error in its text shows up
    // then and not at scheduling.
    ScheduleOnScreen(
        timer, [chunk] { ScriptHost::Instance().DoString(chunk); }, delay, kDoStringLabel,
        "TimerDoString: no current screen for {}", chunk);
}

void DelayGlobalScriptDoString(const std::string& chunk, float delay)
{
    // Needs neither the liveness test nor a current screen, since the timer is a member of the
    // manager; the call is therefore not dropped when no screen is up.
    Schedule(
        &CGameManager::Instance()->GetGlobalTimer(), [chunk] { ScriptHost::Instance().DoString(chunk); }, delay,
        kGlobalDoStringLabel);
}

void GlobalTimerPause()
{
    // The application skips the update of a paused global timer, so delays on it stop running
    // down; the screens' own timers go on.
    CGameManager::Instance()->GetGlobalTimer().SetPaused(true);
}

void GlobalTimerContinue()
{
    CGameManager::Instance()->GetGlobalTimer().SetPaused(false);
}

bool GlobalTimerPaused()
{
    return CGameManager::Instance()->GetGlobalTimer().IsPaused();
}

void GlobalTimerClear()
{
    // This also hits actions the game application itself has put on the global timer, not just
    // calls delayed by scripts.
    CGameManager::Instance()->GetGlobalTimer().Clear();
}
