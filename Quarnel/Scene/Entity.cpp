#include "Quarnel/Scene/Entity.h"

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Scene/EntityManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace PelfroFramework {

namespace {

// Live entities by address with their serials. Kept on the heap for the whole process, so
// entities deleted late at exit still find it.
std::unordered_map<const CEntity*, uint64_t>& LiveEntities()
{
    static auto* live = new std::unordered_map<const CEntity*, uint64_t>();
    return *live;
}

uint64_t g_nextSerial = 1;

} // namespace

CEntity::CEntity() : m_engine(PelfroFramework::GetEngine()), m_serial(g_nextSerial++)
{
    LiveEntities()[this] = m_serial;
}

CEntity::~CEntity()
{
    // An entity the manager deletes is already out of its lists; one deleted by its script
    // owner after being attached may still be drawn or focused, so it leaves both here.
    if (CEntityManager* manager = GetEntityManager())
        manager->ForgetEntity(this);
    Detach();
    for (CEntity* child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    LiveEntities().erase(this);
}

bool CEntity::IsLive(const CEntity* entity, uint64_t serial)
{
    auto it = LiveEntities().find(entity);
    return it != LiveEntities().end() && it->second == serial;
}

bool CEntity::IsLiveAddress(const CEntity* entity)
{
    // Only an entity found in the map may be read.
    return entity && LiveEntities().count(entity) != 0 && !entity->m_scriptRetired;
}

void CEntity::EndScriptLife()
{
    m_scriptRetired = true;
}

CEntityManager* CEntity::GetEntityManager() const
{
    // An entity that outlives its engine (a leak the shutdown count shows) must not reach
    // through the dead engine.
    return m_engine && m_engine == PelfroFramework::GetEngine() ? m_engine->GetEntityManager() : nullptr;
}

void CEntity::Update(float) {}

void CEntity::Render() {}

bool CEntity::IsAlive()
{
    return !m_destroyed;
}

void CEntity::Hide()
{
    m_hidden = true;
    UpdateRenderRegistration();
}

void CEntity::Show()
{
    m_hidden = false;
    UpdateRenderRegistration();
}

void CEntity::Stop()
{
    m_paused = true;
}

void CEntity::Go()
{
    m_paused = false;
}

void CEntity::OnGainFocus() {}

void CEntity::OnLostFocus() {}

void CEntity::OnCreated() {}

void CEntity::OnAttached() {}

void CEntity::OnPositionChanged()
{
    // By index: a handler may attach or detach children while the notice travels.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnPositionChanged();
}

void CEntity::OnScaleChanged()
{
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnScaleChanged();
}

float CEntity::GetScrAngle() const
{
    return m_parent ? m_angle + m_parent->GetScrAngle() : m_angle;
}

float CEntity::GetScrZ() const
{
    return m_parent ? m_z + m_parent->GetScrZ() : m_z;
}

float CEntity::GetScrOpacity() const
{
    return m_parent ? m_opacity * m_parent->GetScrOpacity() : m_opacity;
}

float CEntity::GetScrScaleX() const
{
    return m_parent ? m_scaleX * m_parent->GetScrScaleX() : m_scaleX;
}

float CEntity::GetScrScaleY() const
{
    return m_parent ? m_scaleY * m_parent->GetScrScaleY() : m_scaleY;
}

// The point is rotated about the parent's screen position with the parent's screen scales
// applied per axis before the rotation; this is not a matrix product of the chain.
CEntity::SScreenTransform CEntity::GetScrTransform() const
{
    if (!m_parent)
        return SScreenTransform{m_x, m_y, m_angle, m_scaleX, m_scaleY};
    SScreenTransform p = m_parent->GetScrTransform();
    float c = std::cos(p.angle), s = std::sin(p.angle);
    return SScreenTransform{p.x + m_x * p.scaleX * c - m_y * p.scaleY * s,
                            p.y + m_x * p.scaleX * s + m_y * p.scaleY * c, m_angle + p.angle, m_scaleX * p.scaleX,
                            m_scaleY * p.scaleY};
}

float CEntity::GetScrX() const
{
    return GetScrTransform().x;
}

float CEntity::GetScrY() const
{
    return GetScrTransform().y;
}

float CEntity::GetScrXUnrotated() const
{
    return m_parent ? m_parent->GetScrXUnrotated() + m_x * m_parent->GetScrScaleX() : m_x;
}

float CEntity::GetScrYUnrotated() const
{
    return m_parent ? m_parent->GetScrYUnrotated() + m_y * m_parent->GetScrScaleY() : m_y;
}

float CEntity::GetScale() const
{
    return std::max(m_scaleX, m_scaleY);
}

float CEntity::GetScrScale() const
{
    return std::max(GetScrScaleX(), GetScrScaleY());
}

float CEntity::GetLayer() const
{
    const CEntity* entity = this;
    while (entity->m_layer == 0.0f && entity->m_parent)
        entity = entity->m_parent;
    return entity->m_layer;
}

bool CEntity::IsHidden() const
{
    for (const CEntity* entity = this; entity; entity = entity->m_parent)
        if (entity->m_hidden)
            return true;
    return false;
}

bool CEntity::IsPaused() const
{
    for (const CEntity* entity = this; entity; entity = entity->m_parent)
        if (entity->m_paused)
            return true;
    return false;
}

bool CEntity::IsVisible() const
{
    return m_visible && !m_destroyed && !IsHidden();
}

bool CEntity::IsActive() const
{
    return m_active && !m_destroyed && !IsPaused();
}

std::string CEntity::GetFullName() const
{
    return m_parent ? m_parent->GetFullName() + "." + m_name : m_name;
}

void CEntity::SetX(float x)
{
    m_x = x;
    OnPositionChanged();
}

void CEntity::SetY(float y)
{
    m_y = y;
    OnPositionChanged();
}

void CEntity::SetXY(float x, float y)
{
    m_x = x;
    m_y = y;
    OnPositionChanged();
}

void CEntity::MarkRenderOrderDirty()
{
    if (CEntityManager* manager = GetEntityManager())
        manager->MarkRenderOrderDirty();
}

void CEntity::SetZ(float z)
{
    m_z = z;
    MarkRenderOrderDirty();
}

void CEntity::SetLayer(float layer)
{
    m_layer = layer;
    MarkRenderOrderDirty();
}

void CEntity::SetScale(float scale)
{
    m_scaleX = m_scaleY = scale;
    OnScaleChanged();
}

void CEntity::SetScaleX(float scale)
{
    m_scaleX = scale;
    OnScaleChanged();
}

void CEntity::SetScaleY(float scale)
{
    m_scaleY = scale;
    OnScaleChanged();
}

void CEntity::SetOpacity(float opacity)
{
    m_opacity = std::min(1.0f, std::max(0.0f, opacity));
}

void CEntity::SetVisible(bool visible)
{
    m_visible = visible;
    UpdateRenderRegistration();
}

// Uses the parent's own scale, not its screen scale, and ignores rotation: exact when the
// parent's screen angle is 0 and its screen scale equals its own.
void CEntity::SetScrX(float x)
{
    m_x = m_parent ? (x - m_parent->GetScrX()) / m_parent->m_scaleX : x;
    OnPositionChanged();
}

void CEntity::SetScrY(float y)
{
    m_y = m_parent ? (y - m_parent->GetScrY()) / m_parent->m_scaleY : y;
    OnPositionChanged();
}

// Rotates the wanted point about the origin, not about the parent: exact only when the
// parent's scales are 1 and its screen angle is 0 or its screen position is the origin.
void CEntity::SetScrXY(float x, float y)
{
    if (m_parent) {
        float angle = m_parent->GetScrAngle();
        float c = std::cos(angle), s = std::sin(angle);
        float rx = x * c + y * s;
        float ry = -x * s + y * c;
        m_x = rx / m_parent->m_scaleX - m_parent->GetScrX() * m_parent->m_scaleX;
        m_y = ry / m_parent->m_scaleY - m_parent->GetScrY() * m_parent->m_scaleY;
    } else {
        m_x = x;
        m_y = y;
    }
    OnPositionChanged();
}

void CEntity::SetScrZ(float z)
{
    m_z = m_parent ? z - m_parent->GetScrZ() : z;
    MarkRenderOrderDirty();
    OnPositionChanged();
}

void CEntity::SetScrScaleX(float scale)
{
    m_scaleX = m_parent ? scale / m_parent->GetScrScaleX() : scale;
    OnScaleChanged();
}

void CEntity::SetScrScaleY(float scale)
{
    m_scaleY = m_parent ? scale / m_parent->GetScrScaleY() : scale;
    OnScaleChanged();
}

void CEntity::SetScrScale(float scale)
{
    if (m_parent) {
        m_scaleX = scale / m_parent->GetScrScaleX();
        m_scaleY = scale / m_parent->GetScrScaleY();
    } else {
        m_scaleX = m_scaleY = scale;
    }
    OnScaleChanged();
}

void CEntity::SetScrOpacity(float opacity)
{
    opacity = std::min(1.0f, std::max(0.0f, opacity));
    m_opacity = m_parent ? opacity / m_parent->GetScrOpacity() : opacity;
}

void CEntity::AttachTo(CEntity* parent)
{
    if (!parent)
        return;
    for (const CEntity* up = parent; up; up = up->m_parent)
        if (up == this)
            return;
    Detach();
    m_parent = parent;
    parent->m_children.push_back(this);
    UpdateRenderRegistration();
    OnAttached();
}

void CEntity::Detach()
{
    if (!m_parent)
        return;
    std::vector<CEntity*>& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void CEntity::Destroy()
{
    m_destroyed = true;
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->Destroy();
}

void CEntity::DestroyChildren()
{
    while (!m_children.empty()) {
        CEntity* child = m_children.back();
        child->Destroy();
        child->Detach();
    }
}

void CEntity::DestroyEffectors()
{
    for (size_t i = 0; i < m_children.size();) {
        CEntity* child = m_children[i];
        if (child->m_isEffector) {
            child->Destroy();
            child->Detach(); // the walk has stepped past it: the next child moved into its slot
        } else {
            ++i;
        }
    }
}

void CEntity::UpdateRenderRegistration()
{
    if (CEntityManager* manager = GetEntityManager()) {
        if (IsVisible()) {
            if (!m_inRenderList)
                manager->AddToRenderList(this);
        } else if (m_inRenderList) {
            manager->RemoveFromRenderList(this);
        }
    }
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->UpdateRenderRegistration();
}

} // namespace PelfroFramework
