#pragma once
// Owner of every registered entity. Once per frame Update deletes the destroyed entities,
// updates the others in adoption order and adopts those registered since; Render draws the
// render list sorted by effective layer, then screen z (re-sorted only when marked). It
// keeps the focus stack (top at the back) and finds entities by full dotted name.
//
// Every pass walks a snapshot, so entities created, destroyed, shown, hidden or re-parented
// from inside Update, Render or a focus hook never invalidate it; an entity deleted during a
// pass (a script-owned one) is struck from the snapshot. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace PelfroFramework {
class CEntity;
}

class CEntityManager
{
public:
    CEntityManager();
    // Deletes every adopted entity, then every pending one, in order.
    ~CEntityManager();
    CEntityManager(const CEntityManager&) = delete;
    CEntityManager& operator=(const CEntityManager&) = delete;

    // The manager takes ownership; the entity's OnCreated runs at once. An entity already
    // registered is left alone.
    void AddEntity(PelfroFramework::CEntity* entity);
    void Update(float elapsed);
    void Render();

    void AddToRenderList(PelfroFramework::CEntity* entity);
    void RemoveFromRenderList(PelfroFramework::CEntity* entity);
    void SortRenderList();
    void MarkRenderOrderDirty() { m_renderOrderDirty = true; }
    bool IsRenderOrderDirty() const { return m_renderOrderDirty; }

    // Null is ignored.
    void SetFocusTo(PelfroFramework::CEntity* entity);
    void ReleaseFocus(PelfroFramework::CEntity* entity);
    PelfroFramework::CEntity* GetFocused() const { return m_focusStack.empty() ? nullptr : m_focusStack.back(); }
    const std::vector<PelfroFramework::CEntity*>& GetFocusStack() const { return m_focusStack; }

    // First adopted entity whose full name equals the name; null for an empty name.
    PelfroFramework::CEntity* FindEntity(const std::string& fullName) const;

    const std::vector<PelfroFramework::CEntity*>& GetEntities() const { return m_entities; }
    const std::vector<PelfroFramework::CEntity*>& GetPending() const { return m_pending; }
    const std::vector<PelfroFramework::CEntity*>& GetRenderList() const { return m_renderList; }
    bool Owns(const PelfroFramework::CEntity* entity) const;

    // The strict draw order: smaller layer first, then smaller screen z. NaN sorts after
    // every number, so the order stays total.
    static bool CompareRenderOrder(const PelfroFramework::CEntity* a, const PelfroFramework::CEntity* b);

private:
    friend class PelfroFramework::CEntity;

    struct SSortKey
    {
        uint64_t order; // layer, then screen z, as totally ordered bits
        uint32_t index; // position before the sort: equal keys keep their order
        PelfroFramework::CEntity* entity;
    };

    // An entity being deleted: out of the render list, the focus stack and any snapshot.
    void ForgetEntity(PelfroFramework::CEntity* entity);
    // Every occurrence leaves the stack; a new top gains the focus.
    void RemoveFromFocusStack(PelfroFramework::CEntity* entity);
    void Sweep();
    void DeleteEntity(PelfroFramework::CEntity* entity);

    std::vector<PelfroFramework::CEntity*> m_entities;   // owned
    std::vector<PelfroFramework::CEntity*> m_renderList; // not owned
    std::vector<PelfroFramework::CEntity*> m_pending;    // owned
    std::vector<PelfroFramework::CEntity*> m_focusStack; // not owned
    bool m_renderOrderDirty = false;

    // Reused buffers, so a steady frame allocates nothing.
    std::vector<PelfroFramework::CEntity*> m_adopting;
    std::vector<PelfroFramework::CEntity*> m_dying;
    std::vector<PelfroFramework::CEntity*> m_updateSnapshot;
    std::vector<PelfroFramework::CEntity*> m_renderSnapshot;
    std::vector<SSortKey> m_sortKeys;
    int m_renderDepth = 0;
    bool m_updating = false;
    PelfroFramework::CEntity* m_deletingEntity = nullptr; // the one the manager itself is deleting
};
