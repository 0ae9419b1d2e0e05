#pragma once
// Base of the engine's GUI controls and of the fading screens: an entity with a hit
// rectangle centred on its screen position, an enabled flag, mouse-over and pressed state
// for both buttons, an action, an action sound, a tag, a key equivalent and named
// attributes.
//
// Every constructed control is listed in g_guiControls until its destructor runs. Once per
// frame each control routes the mouse from its own update (UpdateMouse): of the live
// controls under the mouse the one on the higher layer, then the higher screen z, takes
// it; ties go to the control being updated. A left press and release over the control
// fires the action. Controls made by script factories belong to the entity manager; the
// action belongs to the control alone. Main thread only.

#include "Quarnel/Core/InvocationArg.h"
#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Core/RefCounter.h"
#include "Quarnel/Scene/Entity.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Quarnel {

class CGUIControl : public PelfroFramework::CEntity, public CRefCounter
{
public:
    typedef CInvocationArg<CGUIControl*> Action;
    // A named attribute holds a number or a text.
    typedef std::variant<float, std::string> Attribute;

    struct SRect
    {
        float x, y, w, h; // top-left corner and size, in screen pixels
    };

    CGUIControl();
    ~CGUIControl() override;

    // The key equivalent's test, then UpdateMouse; the entity's own update is not called.
    void Update(float elapsed) override;
    // The children hear of the move first; then the rect is recentred on the screen
    // position with its size kept.
    void OnPositionChanged() override;

    // A release while left pressed and over fires the action; a press does nothing.
    virtual void OnLeftButton(bool down);
    virtual void OnMouseOver(bool over);
    virtual void OnRightButton(bool down);
    // The rect with all four bounds inclusive.
    virtual bool HitTest(float x, float y);

    // The mouse routing; each subclass's Update calls it.
    void UpdateMouse();
    // Fires the action when the key equivalent (if above 0) went down this frame; the
    // first step of every control's update.
    void FireKeyEquivalent();
    // When enabled: the action sound, then the action with this control. A disabled control
    // does nothing at all.
    void FireAction();

    // Stores the values unchanged; the next position change recentres the rect.
    void SetRect(float x, float y, float w, float h) { m_rect = {x, y, w, h}; }
    const SRect& GetRect() const { return m_rect; }

    // The control takes the action over (null clears it); the previous one is released.
    void SetAction(Action* action) { m_action = action; }
    Action* GetAction() const { return m_action.Get(); }
    void SetActionSound(const std::string& name) { m_actionSound = name; }
    const std::string& GetActionSound() const { return m_actionSound; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int32_t GetTag() const { return m_tag; }
    void SetTag(int32_t tag) { m_tag = tag; }
    // An HGE key code; 0 or below means none.
    int32_t GetKeyEquivalent() const { return m_keyEquivalent; }
    void SetKeyEquivalent(int32_t key) { m_keyEquivalent = key; }

    // Only the first value given for a name is kept, whatever its kind.
    void SetAttribute(const std::string& name, float value);
    void SetAttribute(const std::string& name, const std::string& value);
    // The attribute of that name, or null.
    const Attribute* GetAttribute(const std::string& name) const;

    bool IsMouseOver() const { return m_mouseOver; }
    bool IsLeftPressed() const { return m_leftPressed; }
    bool IsRightPressed() const { return m_rightPressed; }

protected:
    // Appends this control to g_guiControls; the constructor calls it.
    void RegisterControl();

    std::unordered_map<std::string, Attribute> m_attributes;
    bool m_enabled = true;
    bool m_mouseOver = false;
    bool m_leftPressed = false;
    bool m_rightPressed = false;
    // Counted, so that an action replaced or cleared from inside its own Invoke lives until
    // that call returns (FireAction holds a reference meanwhile).
    CPointer<Action> m_action;
    std::string m_actionSound;
    int32_t m_tag = -1;
    int32_t m_keyEquivalent = -1;
    SRect m_rect = {0.0f, 0.0f, 0.0f, 0.0f};

private:
    void LoseMouse();
};

// Every constructed and not yet destroyed control, screens included, in construction
// order. Read by the mouse routing only.
extern std::vector<CGUIControl*> g_guiControls;

} // namespace Quarnel
