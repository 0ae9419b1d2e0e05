#include "src/Base/GameManager/GameManager.h"

#include "Platform/PathResolver.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Singleton.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "src/Base/GameManager/EngineGameManagerHost.h"
#include "src/Base/GameManager/GameManagerScript.h"
#include "src/Base/GameManager/PlayerFiles.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <stdexcept>
#include <unordered_set>

using Quarnel::PlayerPreferences;
using Quarnel::SPlayer;
using Quarnel::XMLDocument;

namespace {

const char kGameInitScript[] = "data/Scripts/GameInit.lua";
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

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void RemoveFile(const std::string& path)
{
    std::remove(PathResolver::ToSlashPath(path).c_str());
}

// Moves a damaged file out of the way rather than deleting it, so it can still be looked at.
void SetAside(const std::string& path)
{
    std::string from = PathResolver::ToSlashPath(path);
    std::string to = from + kSetAsideSuffix;
    if (std::rename(from.c_str(), to.c_str()) != 0)
        CGameLog::Warning("Cannot move the damaged player file {} aside", {from});
    PathResolver::Instance().Invalidate();
}

// A timer a script gave, or the current screen's; throws (a script error) for a timer
// that is gone.
Quarnel::Timer* ChooseTimer(Quarnel::Timer* timer)
{
    if (timer) {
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
    Quarnel::Timer* chosen = ChooseTimer(timer);
    if (!chosen) {
        CGameLog::Warning(droppedRow, {text});
        return;
    }
    Schedule(chosen, std::move(call), delay, label);
}

} // namespace

CGameManager::CGameManager(IGameManagerHost* host)
    : m_ownHost(host ? nullptr : new CEngineGameManagerHost()), m_host(host ? host : m_ownHost.get())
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
    m_usersFile = m_host->GetSaveFolder() + relativePath;
}

std::string CGameManager::DataFolder() const
{
    return m_host->GetSaveFolder() + kDataFolder;
}

std::string CGameManager::StateFilePath(const std::string& name) const
{
    return DataFolder() + EncodeStateFileName(name) + kStateFileSuffix;
}

SPlayer* CGameManager::FindExact(const std::string& name) const
{
    for (SPlayer* player : m_players)
        if (player->name == name)
            return player;
    return nullptr;
}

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
    if (!m_usersFileUnreadable)
        RemoveFile(StateFilePath(name));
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
    RemoveFile(StateFilePath(name));
    if (m_currentPlayer && m_currentPlayer->name == name)
        SelectPlayer(m_players.empty() ? std::string() : m_players.front()->name, false);
    return true;
}

bool CGameManager::SelectPlayer(const std::string& name, bool silent)
{
    if (name.empty()) {
        m_currentPlayer = nullptr;
        return false;
    }
    SPlayer* player = FindExact(name);
    if (!player)
        return false;
    m_currentPlayer = player;
    SetMusicVolume(player->preferences.musicVolume);
    SetSoundVolume(player->preferences.soundVolume);
    m_host->SetFullScreen(player->preferences.fullscreen, silent);
    SetShowCustomCursor(player->preferences.customCursor);
    player->preferences.fullscreen = m_host->IsFullScreen();
    return false;
}

bool SetCurrPlayer(CGameManager& manager, const std::string& name)
{
    return manager.SelectPlayer(name, false);
}

void CGameManager::SetAsideDamagedFiles()
{
    SetAside(m_usersFile);
    std::string folder = PathResolver::ToSlashPath(DataFolder());
    std::vector<std::string> damaged;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (entry->d_type != DT_DIR && EndsWith(name, kStateFileSuffix))
                damaged.push_back(folder + name);
        }
        closedir(dir);
    }
    for (const std::string& path : damaged)
        SetAside(path);
}

bool CGameManager::LoadPlayers()
{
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
        std::vector<std::string> names;
        std::string currentName;
        if (!ReadProfileNames(users, names, currentName)) {
            last_players_load_result_ = kProfilesListCorrupted;
            break;
        }
        for (const std::string& name : names) {
            std::string path = StateFilePath(name);
            XMLDocument state(Quarnel::kDataElementName);
            EPlayerFileRead read = ReadPlayerFile(path, Quarnel::kDataElementName, state);
            std::string legacy = LegacyStateFilePath(name);
            if (read == EPlayerFileRead::Missing && !legacy.empty()) {
                // Saved before names were encoded; the next save writes the encoded name.
                XMLDocument old(Quarnel::kDataElementName);
                if (ReadPlayerFile(legacy, Quarnel::kDataElementName, old) == EPlayerFileRead::Sound) {
                    path = legacy;
                    read = EPlayerFileRead::Sound;
                }
            }
            if (read == EPlayerFileRead::Sound) {
                SPlayer* player = MakeRecord(name, path);
                Quarnel::LoadPreferences(player->preferences, path);
                m_players.push_back(player);
                continue;
            }
            if (currentName == name)
                currentName.clear();
            if (read == EPlayerFileRead::Unreadable) {
                m_heldBack.push_back(name);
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

bool CGameManager::SavePlayers()
{
    if (m_usersFileUnreadable) {
        CGameLog::Warning("Players not saved: the players file {} could not be read", {m_usersFile});
        return false;
    }
    bool saved = true;
    std::vector<std::string> names;
    for (SPlayer* player : m_players) {
        names.push_back(player->name);
        XMLDocument state(kStateRootElementName);
        BuildStateDocument(*player, state);
        saved = SavePlayerFile(state, StateFilePath(player->name)) && saved;
    }
    names.insert(names.end(), m_heldBack.begin(), m_heldBack.end());
    XMLDocument users(kUsersRootElementName);
    BuildUsersDocument(names, m_currentPlayer ? m_currentPlayer->name : std::string(), users);
    saved = SavePlayerFile(users, m_usersFile) && saved;
    if (!saved)
        CGameLog::Warning("Players not saved completely: a player file could not be written");
    return saved;
}

float CGameManager::GetMusicVolume() const
{
    return CurrentOr(m_currentPlayer, &PlayerPreferences::musicVolume, 0.5f);
}

void CGameManager::SetMusicVolume(float volume)
{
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
    ScheduleOnScreen(
        timer, [functionName] { ScriptHost::Instance().CallFunction(functionName); }, delay, kFunctionCallLabel,
        "Timer: no current screen for the call of {}", functionName);
}

void DelayScriptDoString(const std::string& chunk, float delay, Quarnel::Timer* timer)
{
    ScheduleOnScreen(
        timer, [chunk] { ScriptHost::Instance().DoString(chunk); }, delay, kDoStringLabel,
        "TimerDoString: no current screen for {}", chunk);
}

void DelayGlobalScriptDoString(const std::string& chunk, float delay)
{
    Schedule(
        &CGameManager::Instance()->GetGlobalTimer(), [chunk] { ScriptHost::Instance().DoString(chunk); }, delay,
        kGlobalDoStringLabel);
}

void GlobalTimerPause()
{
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
    CGameManager::Instance()->GetGlobalTimer().Clear();
}
