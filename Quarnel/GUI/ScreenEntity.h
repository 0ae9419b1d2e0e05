#pragma once
// A control that fades in and out and knows whether it has the focus: the fading part of
// every screen. Its update is the fade alone (no mouse routing or key equivalent), but as
// a control it covers the controls under its rect. Stop and Go pause and resume the
// screen and its movie children; hiding and showing pass stop and go on to every child.
// Main thread only.

#include "Quarnel/GUI/GUIControl.h"

#include <string>

namespace Quarnel {

class CScreenEntity : public CGUIControl
{
public:
    explicit CScreenEntity(const std::string& name);

    // The fade: the screen opacity moves by fadeSpeed x elapsed towards 1 (fading in) or 0
    // (fading out); a finished fade-out hides and pauses the screen, or destroys it.
    void Update(float elapsed) override;
    void Stop() override;
    void Go() override;
    void OnGainFocus() override;
    void OnLostFocus() override;

    // Starts the fade-out that ends in Destroy.
    virtual void ScreenDestroy();
    // Empty; screens of the game react to their buttons here.
    virtual void ButtonPress(const std::string& buttonName);
    virtual bool HasFocus() { return m_hasFocus; }

    // Fades in from the current opacity: not hidden, not paused, every child going.
    void ScreenShow();
    // Fades out; every child stops at once.
    void ScreenHide();

    float GetFadeSpeedMultiplier() const { return m_fadeSpeed; }
    void SetFadeSpeedMultiplier(float speed) { m_fadeSpeed = speed; }
    bool IsDestroy() const { return m_destroyAfterFade; }
    bool IsFadingIn() const { return m_fadingIn; }
    bool IsFadingOut() const { return m_fadingOut; }

protected:
    // The first steps of ScreenDestroy: destroy after the fade-out, which starts now.
    void StartDestroyFade();
    void StopChildren();

private:
    void StopOrGoMovies(bool stop);

    bool m_fadingOut = false;
    bool m_fadingIn = false;
    bool m_destroyAfterFade = false;
    bool m_hasFocus = false;
    float m_fadeSpeed = 1.0f;
};

} // namespace Quarnel
