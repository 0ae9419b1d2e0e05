#include "Quarnel/Scene/EntityManager.h"

#include "Quarnel/Scene/Entity.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using PelfroFramework::CEntity;

namespace {

const size_t kReserved = 0x800;

// A total order on floats: NaN after every number and equal to itself.
bool FloatLess(float a, float b)
{
    if (std::isnan(b))
        return !std::isnan(a);
    if (std::isnan(a))
        return false;
    return a < b;
}

bool FloatEqual(float a, float b)
{
    return !FloatLess(a, b) && !FloatLess(b, a);
}

// The same order as FloatLess on unsigned integers: negative numbers reversed below the
// positive ones, both zeros alike, every NaN last and equal.
uint32_t OrderBits(float value)
{
    if (std::isnan(value))
        return 0xFFFFFFFFu;
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

} // namespace

CEntityManager::CEntityManager()
{
    m_entities.reserve(kReserved);
    m_renderList.reserve(kReserved);
    m_pending.reserve(kReserved);
    m_adopting.reserve(kReserved);
    m_updateSnapshot.reserve(kReserved);
    m_renderSnapshot.reserve(kReserved);
    m_sortKeys.reserve(kReserved);
}

CEntityManager::~CEntityManager()
{
    // The lists of unowned pointers go first, so the entities' own clean-up has nothing to find.
    for (CEntity* entity : m_renderList)
        entity->m_inRenderList = false;
    m_renderList.clear();
    m_focusStack.clear();
    // Deleting may register more entities (a destructor that makes one): keep going until
    // nothing is left. The round's list is m_dying, so an entity a destructor deletes first
    // is struck from it and not deleted twice.
    while (!m_entities.empty() || !m_pending.empty()) {
        m_dying.assign(m_entities.begin(), m_entities.end());
        m_dying.insert(m_dying.end(), m_pending.begin(), m_pending.end());
        m_entities.clear();
        m_pending.clear();
        for (size_t i = 0; i < m_dying.size(); ++i)
            if (CEntity* entity = m_dying[i])
                DeleteEntity(entity);
    }
}

void CEntityManager::DeleteEntity(CEntity* entity)
{
    // Only this entity skips the clean-up: whatever its destructor deletes in turn (a child it
    // owns) must still leave the lists.
    CEntity* outer = m_deletingEntity;
    m_deletingEntity = entity;
    // A focus callback run while it was taken off the stack may have put it back.
    m_focusStack.erase(std::remove(m_focusStack.begin(), m_focusStack.end(), entity), m_focusStack.end());
    delete entity;
    m_deletingEntity = outer;
}

void CEntityManager::AddEntity(CEntity* entity)
{
    // A second registration would make the manager delete the entity twice.
    if (!entity || entity->m_registered)
        return;
    entity->m_registered = true;
    m_pending.push_back(entity);
    entity->OnCreated();
}

bool CEntityManager::RemoveFromEntityList(CEntity* entity)
{
    auto found = std::find(m_pending.begin(), m_pending.end(), entity);
    if (!entity || found == m_pending.end())
        return false;
    m_pending.erase(found);
    entity->m_registered = false;
    return true;
}

bool CEntityManager::Owns(const CEntity* entity) const
{
    return entity && entity->m_registered;
}

void CEntityManager::Sweep()
{
    // Survivors close up in place (order kept); the dead are handled after the walk, in
    // their list order, so their destructors never see a half-compacted list.
    m_dying.clear();
    size_t kept = 0;
    for (size_t i = 0; i < m_entities.size(); ++i) {
        CEntity* entity = m_entities[i];
        if (entity->IsAlive())
            m_entities[kept++] = entity;
        else
            m_dying.push_back(entity);
    }
    m_entities.resize(kept);
    for (size_t i = 0; i < m_dying.size(); ++i) {
        CEntity* entity = m_dying[i];
        if (!entity)
            continue; // deleted by an earlier one's destructor
        RemoveFromFocusStack(entity);
        if (entity->m_inRenderList)
            RemoveFromRenderList(entity);
        DeleteEntity(entity);
    }
    m_dying.clear();
}

void CEntityManager::Update(float elapsed)
{
    // A nested call from inside an update would sweep entities the outer pass still holds.
    if (m_updating)
        return;
    m_updating = true;

    Sweep();

    // Entities registered during the pass go to pending; the walk is over a copy, in which
    // an entity deleted meanwhile is struck out.
    m_updateSnapshot.assign(m_entities.begin(), m_entities.end());
    for (size_t i = 0; i < m_updateSnapshot.size(); ++i) {
        CEntity* entity = m_updateSnapshot[i];
        if (entity && entity->IsActive())
            entity->Update(elapsed);
    }
    m_updateSnapshot.clear();

    if (!m_pending.empty()) {
        m_adopting.swap(m_pending);
        for (CEntity* entity : m_adopting)
            m_entities.push_back(entity);
        for (size_t i = 0; i < m_adopting.size(); ++i)
            if (m_adopting[i])
                m_adopting[i]->UpdateRenderRegistration();
        m_adopting.clear();
    }
    m_updating = false;
}

void CEntityManager::Render()
{
    if (m_renderDepth > 0)
        return; // a draw that draws the scene again would recurse without end
    if (m_renderOrderDirty)
        SortRenderList();
    m_renderSnapshot.assign(m_renderList.begin(), m_renderList.end());
    ++m_renderDepth;
    for (size_t i = 0; i < m_renderSnapshot.size(); ++i) {
        CEntity* entity = m_renderSnapshot[i];
        if (entity && entity->IsAlive())
            entity->Render();
    }
    --m_renderDepth;
    m_renderSnapshot.clear();
}

void CEntityManager::AddToRenderList(CEntity* entity)
{
    if (!entity || entity->m_inRenderList)
        return;
    m_renderList.push_back(entity);
    entity->m_inRenderList = true;
    m_renderOrderDirty = true;
}

void CEntityManager::RemoveFromRenderList(CEntity* entity)
{
    if (!entity || !entity->m_inRenderList)
        return;
    entity->m_inRenderList = false;
    auto it = std::find(m_renderList.begin(), m_renderList.end(), entity);
    if (it != m_renderList.end())
        m_renderList.erase(it);
}

bool CEntityManager::CompareRenderOrder(const CEntity* a, const CEntity* b)
{
    float layerA = a->GetLayer(), layerB = b->GetLayer();
    if (!FloatEqual(layerA, layerB))
        return FloatLess(layerA, layerB);
    return FloatLess(a->GetScrZ(), b->GetScrZ());
}

void CEntityManager::SortRenderList()
{
    // Keys are computed once per entity, not once per comparison; the list position breaks
    // ties, so equal keys keep their order and the order never flickers between sorts.
    m_sortKeys.clear();
    for (size_t i = 0; i < m_renderList.size(); ++i) {
        CEntity* entity = m_renderList[i];
        uint64_t order = uint64_t(OrderBits(entity->GetLayer())) << 32 | OrderBits(entity->GetScrZ());
        m_sortKeys.push_back(SSortKey{order, static_cast<uint32_t>(i), entity});
    }
    std::sort(m_sortKeys.begin(), m_sortKeys.end(), [](const SSortKey& a, const SSortKey& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (size_t i = 0; i < m_sortKeys.size(); ++i)
        m_renderList[i] = m_sortKeys[i].entity;
    m_renderOrderDirty = false;
}

void CEntityManager::SetFocusTo(CEntity* entity)
{
    // A destroyed entity is about to go: on the stack it would outlive its deletion.
    if (!entity || entity->IsDestroyed())
        return;
    if (!m_focusStack.empty())
        m_focusStack.back()->OnLostFocus();
    m_focusStack.push_back(entity);
    entity->OnGainFocus();
}

void CEntityManager::ReleaseFocus(CEntity* entity)
{
    if (!entity || m_focusStack.empty())
        return;
    entity->OnLostFocus();
    if (m_focusStack.empty())
        return;
    if (m_focusStack.back() == entity) {
        m_focusStack.pop_back();
        if (!m_focusStack.empty())
            m_focusStack.back()->OnGainFocus();
    } else {
        m_focusStack.erase(std::remove(m_focusStack.begin(), m_focusStack.end(), entity), m_focusStack.end());
    }
}

void CEntityManager::RemoveFromFocusStack(CEntity* entity)
{
    if (m_focusStack.empty() || std::find(m_focusStack.begin(), m_focusStack.end(), entity) == m_focusStack.end())
        return;
    bool wasTop = m_focusStack.back() == entity;
    m_focusStack.erase(std::remove(m_focusStack.begin(), m_focusStack.end(), entity), m_focusStack.end());
    if (wasTop && !m_focusStack.empty())
        m_focusStack.back()->OnGainFocus();
}

void CEntityManager::ForgetEntity(CEntity* entity)
{
    // The manager's own deletion has already taken the entity out of every list.
    if (entity == m_deletingEntity)
        return;
    if (entity->m_inRenderList)
        RemoveFromRenderList(entity);
    RemoveFromFocusStack(entity);
    CEntity* const none = nullptr;
    std::replace(m_updateSnapshot.begin(), m_updateSnapshot.end(), entity, none);
    std::replace(m_renderSnapshot.begin(), m_renderSnapshot.end(), entity, none);
    std::replace(m_adopting.begin(), m_adopting.end(), entity, none);
    std::replace(m_dying.begin(), m_dying.end(), entity, none);
    // A registered entity deleted by someone else must not be deleted a second time.
    if (!entity->m_registered)
        return;
    m_entities.erase(std::remove(m_entities.begin(), m_entities.end(), entity), m_entities.end());
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), entity), m_pending.end());
}

CEntity* CEntityManager::FindEntity(const std::string& fullName) const
{
    if (fullName.empty())
        return nullptr;
    for (CEntity* entity : m_entities)
        if (entity->GetFullName() == fullName)
            return entity;
    return nullptr;
}
