#pragma once
// A game screen whose behaviour is a Lua object: the constructor runs the script file and
// calls the Lua global named by the class name with (class name, this screen); from then on
// the screen forwards its updates, the mouse over its game objects, focus changes, button
// events and list-box clicks to that object's methods by name. Every call goes through the
// script host, so a failing or missing method is reported and swallowed, never ending the
// frame. Registered with (and owned by) the entity manager like every screen. Main thread only.

#include "Quarnel/GUI/GameScreen.h"

#include <luabind/object.hpp>

#include <set>
#include <string>

namespace Quarnel {
class CGameObjectBase;
}

class CScriptedGameScreen : public Quarnel::CGameScreen
{
public:
    CScriptedGameScreen(const std::string& scriptFile, const std::string& className);
    // "OnBeforeDestroy", then the Lua object is released and collected at once.
    ~CScriptedGameScreen() override;

    // The screen's update and timer, "OnUpdate", then the mouse: the object under it is
    // tested again only when the kit's mouse position has moved.
    void Update(float elapsed) override;
    // The children draw themselves.
    void Render() override {}
    void OnGainFocus() override;
    void OnLostFocus() override;
    void ButtonPress(const std::string& buttonName) override;

    void ButtonPressed(const std::string& name) override;
    void ButtonDepressed(const std::string& name) override;
    void ButtonMouseEnter(const std::string& name) override;
    void ButtonMouseLeave(const std::string& name) override;
    void ListboxClicked(const std::string& listboxName, const std::string& marker) override;

    // The visible, not fully transparent, not ignored listed object whose animation has an
    // opaque texel at the point; the highest screen z wins, the first listed among equals.
    Quarnel::CGameObjectBase* FindObjectUnderMouse(float x, float y) const;
    // As found at the last mouse movement; null when that object is gone since.
    Quarnel::CGameObjectBase* GetObjectUnderMouse() const;
    // From the next mouse movement on, objects of that name are skipped.
    void IgnoreOnTestPoint(const std::string& name) { m_ignored.insert(name); }

    const std::string& GetScriptFileName() const { return m_scriptFile; }
    const std::string& GetScreenClassName() const { return m_className; }
    const luabind::object& GetAssociatedLuaObject() const { return m_luaObject; }

private:
    template <typename... Args> void CallLua(const char* method, const Args&... args);

    std::string m_scriptFile;
    std::string m_className;
    luabind::object m_luaObject;
    // Not owned; the serial tells whether it still lives.
    Quarnel::CGameObjectBase* m_underMouse = nullptr;
    uint64_t m_underMouseSerial = 0;
    float m_lastMouseX = 0.0f;
    float m_lastMouseY = 0.0f;
    std::set<std::string> m_ignored;
};
