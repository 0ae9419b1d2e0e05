#pragma once
// The interactive layer of a level: the scene's game objects by name (children of this
// entity, listed by the level screen), the object under the mouse found every frame, mouse
// buttons and tools turned into calls of the level's Lua object, and hint targets. It
// decides nothing about the game. Owns none of its objects (the entity manager does).
// The newest play field is the Lua global "play_field". Main thread only.

#include "Quarnel/Core/Timer/Timer.h"
#include "Quarnel/GUI/GameObjectHitTest.h"
#include "Quarnel/Scene/Entity.h"
#include "Quarnel/Scene/EntityHandle.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CLevelScreen;

namespace Quarnel {
class CAnimation;
class CGameObjectBase;
} // namespace Quarnel

class CPlayField : public PelfroFramework::CEntity
{
public:
    // Registers with the entity manager and becomes the Lua global "play_field".
    // std::invalid_argument when the level screen is null or gone.
    explicit CPlayField(CLevelScreen* levelScreen);
    ~CPlayField() override;

    void Update(float elapsed) override;
    void Render() override {}
    void Stop() override;
    void Go() override;
    void OnGainFocus() override {}
    void OnLostFocus() override {}
    virtual void OnMouseButton(int button, bool pressed);

    // An existing name is a warning and gives the existing object. Takes the animation over.
    Quarnel::CGameObjectBase* CreateObject(const std::string& name, Quarnel::CAnimation* animation, float x, float y,
                                           float z, float angleDegrees, float scaleX, float scaleY);
    bool HasObject(const std::string& name) const { return m_byName.count(name) != 0; }
    // std::out_of_range for a name that is not here.
    Quarnel::CGameObjectBase* GetObject(const std::string& name) const;
    void DeleteObject(const std::string& name);
    // Unlisted and detached; the object lives on. std::out_of_range for an unknown name.
    void RemoveObject(const std::string& name);
    const std::vector<Quarnel::CGameObjectBase*>& GetObjects() const { return m_objects; }

    // Visible, opaque, not ignored and hit at a non-transparent texel; the highest screen z
    // wins, the first in list order among equals.
    Quarnel::CGameObjectBase* FindObjectByPos(float x, float y) const
    {
        return Quarnel::TopObjectAt(x, y, m_objects, m_ignored);
    }

    // Null once the level screen is gone (a play field a script made outlives its level).
    CLevelScreen* GetLevelScreen() const { return Level(); }
    void SetTool(const std::string& tool);
    const std::string& GetTool() const { return m_tool; }
    void OnObjectFound(Quarnel::CGameObjectBase* object);
    void OnToolFound(const std::string& tool, Quarnel::CGameObjectBase* object, Quarnel::CGameObjectBase* object2);

    void IgnoreOnTestPoint(const std::string& name) { m_ignored.insert(name); }
    void DoNotIgnoreOnTestPoint(const std::string& name) { m_ignored.erase(name); }
    bool IsIgnoredOnTestPoint(const std::string& name) const { return m_ignored.count(name) != 0; }

    void UpdateObjectUnderMouse();
    Quarnel::CGameObjectBase* GetObjectUnderMouse() const { return m_underMouse; }
    Quarnel::Timer* GetTimer() { return &m_timer; }
    float GetMaxObjectZ() const;
    bool Hint();

    static void SetTrackObjectUnderMouse(bool track) { s_track = track; }
    static bool GetTrackObjectUnderMouse() { return s_track; }

private:
    CLevelScreen* Level() const;
    PelfroFramework::CEntity* ToolEntity(const std::string& tool) const;
    void PruneDeleted();

    std::vector<Quarnel::CGameObjectBase*> m_objects;
    std::map<std::string, size_t> m_byName;
    Quarnel::ScriptSupport::EntityHandle<CLevelScreen> m_levelScreen;
    Quarnel::CGameObjectBase* m_underMouse = nullptr;
    float m_lastMouseX = 0.0f;
    float m_lastMouseY = 0.0f;
    std::string m_tool;
    Quarnel::CGameObjectBase* m_previousHint = nullptr;
    std::set<std::string> m_ignored;
    Quarnel::Timer m_timer;

    static bool s_track;
};
