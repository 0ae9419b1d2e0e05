#pragma once
// A screen that lists its named game objects in registration order, each at most once. It
// owns none of them (the entity manager does); an object is in the list of one screen at a
// time, and a screen's deletion leaves its objects alive without an owner. Main thread only.

#include "Quarnel/GUI/ScreenEx.h"

#include <string>
#include <vector>

namespace Quarnel {

class CAnimation;
class CGameObjectBase;

class CGameScreen : public CScreenEx
{
public:
    explicit CGameScreen(const std::string& name);
    ~CGameScreen() override;

    // Lists the object, becomes its owner and adopts it as a child. An object already
    // listed here stays listed once; one listed by another screen moves here.
    void RegisterGameObject(CGameObjectBase* object);
    // Takes the object off the list and clears its owner; nothing when it is not listed.
    void UnregisterGameObject(CGameObjectBase* object);
    // The first listed object with exactly that entity name, or null.
    CGameObjectBase* GetObject(const std::string& name) const;
    bool HasObject(const std::string& name) const { return GetObject(name) != nullptr; }
    // Made by the application's game-object factory (a plain game object when there is
    // none) on the animation, which it takes over; the angle is in degrees.
    CGameObjectBase* CreateObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                  float angleDegrees, float scaleX, float scaleY);
    // Unlisted and detached; it lives on without a parent.
    void RemoveObject(const std::string& name);
    // Unlisted, detached and destroyed.
    void DeleteObject(const std::string& name);

    const std::vector<CGameObjectBase*>& GetObjects() const { return m_objects; }

private:
    void List(CGameObjectBase* object);

    std::vector<CGameObjectBase*> m_objects; // not owned
};

} // namespace Quarnel
