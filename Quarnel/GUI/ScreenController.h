#pragma once
// Keeps the current screen, moves the focus to it and keeps a history stack of screens
// (top at the back; a screen may stand in it more than once). It becomes the delegate of
// every screen it makes current: a finished screen calls the Lua function
// "ScreenDidFinish" (when defined), a deleted one leaves the stack and, when it was
// current, the stack's top becomes current. Owns no screen. Main thread only.

#include "Quarnel/Core/Script/HandleClass.h"
#include "Quarnel/GUI/ScreenExDelegate.h"

#include <vector>

namespace Quarnel {

class CScreenController : public CScreenExDelegate
{
public:
    void ScreenDidFinish(CScreenEx* screen) override;
    void ScreenDidDestroy(CScreenEx* screen) override;

    // Null leaves no current screen (the previous one loses the focus).
    void SetCurrentScreen(CScreenEx* screen);
    CScreenEx* GetCurrentScreen() const { return m_current; }
    const std::vector<CScreenEx*>& GetScreens() const { return m_screens; }
    // Every screen on the stack stops reporting to this controller.
    void DetachScreens();

private:
    std::vector<CScreenEx*> m_screens;
    CScreenEx* m_current = nullptr;
};

} // namespace Quarnel

// The game manager is the one controller scripts get, as a handle.
template <> struct Quarnel::ScriptSupport::IsHandleClass<Quarnel::CScreenController> : std::true_type
{
};
