#pragma once
// The sprite push button: one of three sprites (up, over, down) drawn at the button's
// screen transform, the over sprite optionally scaled, a caption text entity as its child,
// presses, releases, enters and leaves reported to a listener by the button's name,
// optional Lua functions called on enter and leave, and the control action fired on a
// completed click. Hit testing is by the sprite's pixels, the rect, or both (see
// HitTest).
//
// The constructor registers the button with the entity manager, which owns it. The button
// keeps its own copies of the sprites and owns its caption, which is drawn through the
// render list as its child and never updated. The listener is not owned. Main thread only.

#include "Quarnel/GUI/ButtonListener.h"
#include "Quarnel/GUI/GUIControl.h"

#include <memory>
#include <string>

class hgeSprite;

namespace Quarnel {

class CTextEntity;

class CButtonEntity : public CGUIControl
{
public:
    typedef std::shared_ptr<hgeSprite> SpritePtr;

    // Sprites by resource name of the engine's resource script; an empty or unknown name
    // leaves that sprite unset.
    CButtonEntity(const std::string& up, const std::string& over, const std::string& down, const std::string& name,
                  PelfroFramework::CButtonListener* listener);
    // Copies of the given sprites; a null sprite leaves that one unset.
    CButtonEntity(const hgeSprite* up, const hgeSprite* over, const hgeSprite* down, const std::string& name,
                  PelfroFramework::CButtonListener* listener);
    ~CButtonEntity() override;

    void Update(float elapsed) override;
    void Render() override;
    // Reports a leave, then pauses.
    void Stop() override;
    // Resumes; an enter when the kit's mouse is over the button; the pressed look ends.
    void Go() override;
    void OnLostFocus() override;
    void OnLeftButton(bool down) override;
    void OnMouseOver(bool over) override;
    // False when not shown or nearly transparent; else by the mode flags: the sprite's
    // pixels (default), the rect alone, or the rect and then the pixels. Without sprites
    // the rect decides.
    bool HitTest(float x, float y) override;

    void SetSpriteUp(const std::string& name);
    void SetSpriteOver(const std::string& name);
    void SetSpriteDown(const std::string& name);
    void SetSpriteUp(const hgeSprite* sprite);
    void SetSpriteOver(const hgeSprite* sprite);
    void SetSpriteDown(const hgeSprite* sprite);
    hgeSprite* GetSpriteUp() const { return m_up.get(); }
    hgeSprite* GetSpriteOver() const { return m_over.get(); }
    hgeSprite* GetSpriteDown() const { return m_down.get(); }
    // The sprite the last render chose.
    hgeSprite* GetCurrentSprite() const { return m_current; }

    void SetTitle(const std::string& title);
    std::string GetTitle() const;
    CTextEntity* GetCaption() const { return m_caption; }

    void SetMouseOverScale(float scale) { m_mouseOverScale = scale; }
    void SetPressed(bool pressed) { m_pressedLook = pressed; }
    bool IsPressedLook() const { return m_pressedLook; }
    bool IsMouseOver() const { return m_overState; }
    void UseRectAndTextureTestpoint(bool use) { m_rectAndTextureTest = use; }
    void UseRectTestpointOnly(bool use) { m_rectTestOnly = use; }
    void DisableIfHidden(bool disable) { m_disableIfHidden = disable; }
    void SetEventHandlerOnEnter(const std::string& name) { m_enterHandler = name; }
    void SetEventHandlerOnLeave(const std::string& name) { m_leaveHandler = name; }

private:
    explicit CButtonEntity(const std::string& name, PelfroFramework::CButtonListener* listener);
    void Register();
    bool IsShown() const;

    PelfroFramework::CButtonListener* m_listener;
    CTextEntity* m_caption; // owned
    SpritePtr m_up;
    SpritePtr m_over;
    SpritePtr m_down;
    hgeSprite* m_current = nullptr;
    float m_mouseOverScale = 1.0f;
    bool m_overState = false;
    bool m_pressedLook = false;
    bool m_disableIfHidden = false;
    bool m_rectAndTextureTest = false;
    bool m_rectTestOnly = false;
    std::string m_enterHandler;
    std::string m_leaveHandler;
};

} // namespace Quarnel
