#pragma once
// The application shell between the engine core and the game. It runs the initialisation
// that follows engine start-up, owns the run loop and is its delegate, keeps the window
// mode (full screen is forced while the logical screen does not fit on the desktop, and
// windowed mode is then refused), manages the cursor (five display modes, a current cursor,
// the arrow while the mouse is outside the window), follows focus loss and gain, toggles
// the window mode on Alt+Enter, shows messages through the message service, holds the
// game-object factory and carries an element tree root (empty in this program).
//
// Exactly one exists, as the process-wide engine; the kit's toggle callbacks reach it
// through that pointer. Main thread only.

#include "Quarnel/Core/Cursor.h"
#include "Quarnel/Core/Element.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/FactoryBase.h"
#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Core/Responder.h"
#include "Quarnel/Core/RunLoop.h"
#include "Quarnel/Core/RunLoopDelegate.h"
#include "Quarnel/Core/TreeRoot.h"

#include <functional>
#include <memory>
#include <string>

namespace Quarnel {

class CApplication : public PelfroFramework::CEngine,
                     public CTreeRoot<CElement>,
                     public CRunLoopDelegate,
                     public CResponder
{
public:
    // Gives the desktop size in pixels; false when it cannot be read.
    typedef std::function<bool(int& width, int& height)> DesktopSizeSource;

    CApplication();
    ~CApplication() override;

    bool Update(float elapsed) override;
    bool Render() override;
    bool FocusLost() override;
    bool FocusGain() override;

    // Engine start-up, render context, full-screen forcing, unlimited frame rate and the
    // toggle callbacks; false when the engine could not start.
    virtual bool Init();
    virtual void Hook() {}
    // A box owned by the kit window with a warning icon; the game may override it.
    virtual void DisplayMessage(const std::string& caption, const std::string& text);
    // Called after every window-mode toggle.
    virtual void FullScreenChanged() {}

    // Seeds the kit's random generator from the clock and runs the loop until it stops.
    void Run();
    void RunLoopFrame(CRunLoop* loop, float elapsed) override;

    bool IsFullScreen();
    bool IsFullScreenForced() const { return m_fullScreenForced; }
    // A windowed request while full screen is forced is refused (with a message unless quiet).
    void SetFullScreen(bool fullScreen, bool quiet);

    void SetCursorMode(int32_t mode);
    int32_t GetCursorMode() const { return m_cursorMode; }
    std::shared_ptr<CCursor> GetCurrentCursor() const { return m_currentCursor; }
    void SetCurrentCursor(const std::shared_ptr<CCursor>& cursor);
    void SetTrackMouseNotOverWindow(bool track) { m_trackMouseOutside = track; }
    bool IsWindowActive() const { return m_windowActive; }

    void Minimize();
    // Opens the http:// or https:// address that the file's first word holds in the
    // browser; anything else is refused with an Error row.
    void OpenUrlFromFile(const std::string& path);

    void SetFactory(const std::shared_ptr<CFactoryBase>& factory) { m_factory = factory; }
    std::shared_ptr<CFactoryBase> GetFactory() const { return m_factory; }
    CRunLoop* GetRunLoop() const { return m_runLoop.Get(); }

    // Where the desktop size comes from (SDL's desktop display mode by default).
    void SetDesktopSizeSource(DesktopSizeSource source) { m_desktopSizeSource = std::move(source); }
    int GetDesktopWidth() const { return m_desktopWidth; }
    int GetDesktopHeight() const { return m_desktopHeight; }

    // The kit's before-toggle question: false refuses a switch to windowed mode while full
    // screen is forced (after telling the user).
    bool AllowWindowToggle();

protected:
    // The string table's text of the key.
    virtual std::string LocalizedText(const std::string& key);
    // The system's standard arrow cursor.
    virtual HCURSOR ArrowCursor();
    // Makes a changed cursor shape show at once.
    virtual void RefreshCursor();
    // Hands a checked address to the system's browser; false when it could not.
    virtual bool OpenUrl(const std::string& url);

private:
    void ReadDesktopSize();
    void ForceFullScreenIfNeeded();
    void TrackMouseOutsideWindow();

    bool m_fullScreenForced = false;
    bool m_forceGuard = false;
    bool m_windowActive = true;
    bool m_dragging = false;
    bool m_trackMouseOutside = true;
    int32_t m_desktopWidth = 0;
    int32_t m_desktopHeight = 0;
    bool m_desktopSizeKnown = true; // false after a failed read: the window then fits
    bool m_desktopWarned = false;
    CPointer<CRunLoop> m_runLoop;
    std::shared_ptr<CCursor> m_currentCursor;
    int32_t m_cursorMode = kCursorArrow;
    CPointer<CElement> m_hoveredElement;
    std::shared_ptr<CFactoryBase> m_factory;
    DesktopSizeSource m_desktopSizeSource;
    // The outside-window handling's state: whether the mouse is outside, and the mode then.
    bool m_mouseOutside = false;
    int32_t m_savedCursorMode = kCursorArrow;
};

} // namespace Quarnel
