#pragma once
// The scene node every drawn or ticking object derives from. An entity has a local
// transform (position, depth, layer, angle, scale, opacity) relative to its parent, a name,
// state flags, a parent and an ordered list of children. The tree owns nothing: a
// registered entity belongs to the entity manager, which updates, draws and finally deletes
// it. Screen ("Scr") values are composed up the parent chain on every query in 32-bit
// floats; nothing is cached. Main thread only.
//
// An entity that is deleted by someone other than the manager (a script-owned entity that
// was attached and so entered the render list) takes itself out of the manager's render
// list and focus stack, so no list keeps a dangling pointer.

#include "Quarnel/Scene/CountBase.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class CEntityManager;

namespace PelfroFramework {

class CEngine;

class CEntity : public CCountBase
{
public:
    CEntity();
    ~CEntity() override;
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    virtual void Update(float elapsed);
    virtual void Render();
    virtual bool IsAlive();
    virtual void Hide();
    virtual void Show();
    virtual void Stop();
    virtual void Go();
    virtual void OnGainFocus();
    virtual void OnLostFocus();
    virtual void OnCreated();
    virtual void OnAttached();
    // Both pass the notification on to every child, in child order.
    virtual void OnPositionChanged();
    virtual void OnScaleChanged();

    // The composed position, angle and scales in one walk of the chain, with exactly the
    // values of the single getters (drawing needs all five).
    struct SScreenTransform
    {
        float x, y, angle, scaleX, scaleY;
    };
    SScreenTransform GetScrTransform() const;

    // Composed values; a root returns its own.
    float GetScrAngle() const;
    float GetScrZ() const;
    float GetScrOpacity() const;
    float GetScrScaleX() const;
    float GetScrScaleY() const;
    float GetScrX() const;
    float GetScrY() const;
    float GetScrXUnrotated() const;
    float GetScrYUnrotated() const;
    float GetScale() const;
    float GetScrScale() const;
    // The own layer, or that of the nearest ancestor whose layer is not 0.
    float GetLayer() const;
    bool IsHidden() const;
    bool IsPaused() const;
    bool IsVisible() const;
    bool IsActive() const;
    std::string GetFullName() const;

    void SetX(float x);
    void SetY(float y);
    void SetXY(float x, float y);
    void SetZ(float z);
    void SetLayer(float layer);
    void SetAngle(float angle) { m_angle = angle; }
    void SetScale(float scale);
    void SetScaleX(float scale);
    void SetScaleY(float scale);
    void SetOpacity(float opacity);
    void SetVisible(bool visible);
    void SetActive(bool active) { m_active = active; }
    void SetName(const std::string& name) { m_name = name; }

    // Local values from wanted screen values; exact only in the cases the header of each
    // formula in Entity.cpp names.
    void SetScrX(float x);
    void SetScrY(float y);
    void SetScrXY(float x, float y);
    void SetScrZ(float z);
    void SetScrScaleX(float scale);
    void SetScrScaleY(float scale);
    void SetScrScale(float scale);
    void SetScrOpacity(float opacity);

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    float GetOwnLayer() const { return m_layer; }
    float GetAngle() const { return m_angle; }
    float GetOpacity() const { return m_opacity; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    const std::string& GetName() const { return m_name; }
    bool IsDestroyed() const { return m_destroyed; }
    bool GetOwnVisible() const { return m_visible; }
    bool IsInRenderList() const { return m_inRenderList; }
    bool IsRegistered() const { return m_registered; }

    // Null does nothing. Attaching to itself or to a descendant is refused (it would make a
    // cycle that every screen value would walk forever).
    void AttachTo(CEntity* parent);
    void Detach();
    // Marks this entity and its subtree; the manager's next update deletes them.
    void Destroy();
    void DestroyChildren();
    void DestroyEffectors();
    bool HasChilds() const { return !m_children.empty(); }
    CEntity* GetParent() const { return m_parent; }
    const std::vector<CEntity*>& GetChildren() const { return m_children; }
    // Puts this entity and its subtree into or out of the render list as their state asks.
    void UpdateRenderRegistration();

    CEngine* GetEngine() const { return m_engine; }
    CEntityManager* GetEntityManager() const;

    // Every entity gets a serial never used again, so a script reference can tell a live
    // entity from a new one made at the same address.
    uint64_t GetSerial() const { return m_serial; }
    static bool IsLive(const CEntity* entity, uint64_t serial);
    // Whether an entity lives at this address.
    static bool IsLiveAddress(const CEntity* entity);

protected:
    // Effectors call this in their constructor; DestroyEffectors tests it.
    void MarkAsEffector() { m_isEffector = true; }

private:
    friend class ::CEntityManager;

    void MarkRenderOrderDirty();

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    float m_layer = 0.0f;
    float m_angle = 0.0f;
    std::string m_name;
    float m_opacity = 1.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    bool m_destroyed = false;
    bool m_hidden = false;
    bool m_paused = false;
    bool m_visible = true;
    bool m_active = true;
    bool m_inRenderList = false; // written only by the manager
    bool m_registered = false;   // in the manager's entities or pending; written only by the manager
    CEngine* m_engine;
    std::vector<CEntity*> m_children; // not owned
    CEntity* m_parent = nullptr;      // not owned
    uint64_t m_serial;
    bool m_isEffector = false;
};

} // namespace PelfroFramework

namespace PelfroFramework {
template <class T>
using EnableIfScriptEntity = std::enable_if_t<std::is_base_of_v<CEntity, T> && !std::is_const_v<T>>;
}

// Lua gets entity pointers as handles that carry the serial (EntityHandle.h). Declared here,
// so that a file converting entity pointers for Lua without that header does not build.
namespace luabind {
template <class T, class Enable> struct default_converter;
template <class T> struct default_converter<T*, PelfroFramework::EnableIfScriptEntity<T>>;
template <class T> struct default_converter<T* const, PelfroFramework::EnableIfScriptEntity<T>>;
} // namespace luabind
