#pragma once
// The level's Panel and Inventory for now: a game screen that runs its script, keeps the
// Lua object made by calling the class with (class name, screen), forwards "OnUpdate" to
// it, tracks which of its game objects is under the mouse and sends it "OnObjectMouseDown"
// when the left button goes down over one. The scripted game screen
// takes its place when that exists. Owned by the entity manager. Main thread only.

#include "Quarnel/GUI/GameScreen.h"

#include <luabind/object.hpp>

#include <string>

class CLevelSideScreen : public Quarnel::CGameScreen
{
public:
    CLevelSideScreen(const std::string& scriptFile, const std::string& className);
    ~CLevelSideScreen() override;

    void Update(float elapsed) override;
    void Render() override {}

    // The topmost visible, opaque object whose texel under the mouse is not transparent,
    // as found at the last update (or the last TestMouse).
    Quarnel::CGameObjectBase* GetObjectUnderMouse() const;
    void TestMouse();
    const luabind::object& GetLuaObject() const { return m_object; }

private:
    luabind::object m_object;
    Quarnel::CGameObjectBase* m_underMouse = nullptr;
    uint64_t m_underMouseSerial = 0;
};
