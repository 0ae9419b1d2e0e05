#pragma once
// What the game manager needs of the running program: the save folder, the window mode,
// the cursor mode, the audio master volumes, the "Windowed" setting of "app.ini" and the
// timer of the current screen. The game manager reaches all of it through this one
// interface (by default CEngineGameManagerHost over the process-wide engine), so tests
// give their own and a change in how the engine reaches its managers stays in one file.
// Main thread only.

#include <string>

class IGameManagerHost
{
public:
    virtual ~IGameManagerHost() = default;

    // Ends with a path separator.
    virtual std::string GetSaveFolder() = 0;

    virtual bool IsFullScreen() = 0;
    // The application may refuse windowed mode (with a warning unless silent).
    virtual void SetFullScreen(bool fullScreen, bool silent) = 0;
    virtual void SetCursorMode(int mode) = 0;

    // The audio manager's master volumes, which clamp to 0..1.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;

    // The integer "Windowed" of section "SYSTEM" of the settings file.
    virtual void WriteWindowedSetting(int windowed) = 0;
};
