#pragma once
// The game manager's host in the running program: the process-wide engine as the
// application shell, its audio manager and its kit. Each operation does nothing (or gives
// a default) while a part it needs is missing. Main thread only.

#include "src/Base/GameManager/GameManagerHost.h"

class CEngineGameManagerHost : public IGameManagerHost
{
public:
    std::string GetSaveFolder() override;
    bool IsFullScreen() override;
    void SetFullScreen(bool fullScreen, bool silent) override;
    void SetCursorMode(int mode) override;
    void SetMusicVolume(float volume) override;
    void SetSoundVolume(float volume) override;
    void WriteWindowedSetting(int windowed) override;
};
