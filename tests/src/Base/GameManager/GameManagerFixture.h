#pragma once
// A game manager over a recording host whose save folder is a temporary folder, with the
// script host running the game's whole table and the game log written into the folder.

#include "src/Base/GameManager/GameManager.h"
#include "src/Base/GameManager/GameManagerHost.h"
#include "src/Base/ScriptModuleTable.h"

#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class RecordingGameHost : public IGameManagerHost
{
public:
    std::string GetSaveFolder() override { return saveFolder; }
    bool IsFullScreen() override { return fullScreen; }
    void SetFullScreen(bool value, bool silent) override
    {
        calls.push_back(std::string("SetFullScreen ") + (value ? "1" : "0") + (silent ? " silent" : ""));
        // Windowed mode is refused while the desktop cannot hold the window.
        if (value || !fullScreenForced)
            fullScreen = value;
    }
    void SetCursorMode(int mode) override { calls.push_back("SetCursorMode " + std::to_string(mode)); }
    void SetMusicVolume(float volume) override
    {
        musicVolume = std::min(1.0f, std::max(0.0f, volume));
        calls.push_back("SetMusicVolume " + std::to_string(volume));
    }
    void SetSoundVolume(float volume) override
    {
        soundVolume = std::min(1.0f, std::max(0.0f, volume));
        calls.push_back("SetSoundVolume " + std::to_string(volume));
    }
    void WriteWindowedSetting(int windowed) override { calls.push_back("Windowed " + std::to_string(windowed)); }

    std::string saveFolder;
    bool fullScreen = true;
    bool fullScreenForced = false;
    float musicVolume = -1.0f;
    float soundVolume = -1.0f;
    std::vector<std::string> calls;
};

class GameManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallScriptModules(GetGameScriptModules()); // no effect once the host exists
        CGameLog::Instance().SetPath(m_dir / "Log.html");
        CGameLog::Instance().WriteSessionHeader();
        m_host.saveFolder = m_dir.Path() + "/";
    }

    void TearDown() override { ScriptHost::Instance().DoString("GM = nil"); }

    // A fresh manager on the same folder, as at the next start, with its players loaded.
    std::unique_ptr<CGameManager> Restart()
    {
        auto manager = std::make_unique<CGameManager>(&m_host);
        manager->SetUsersFile("data\\users.xml");
        manager->LoadPlayers();
        return manager;
    }

    std::string UsersPath() const { return m_dir / "data/users.xml"; }
    std::string StatePath(const std::string& fileName) const { return m_dir / ("data/" + fileName); }
    std::string LogText() const { return TempDir::Read(m_dir / "Log.html"); }

    TempDir m_dir;
    RecordingGameHost m_host;
};
