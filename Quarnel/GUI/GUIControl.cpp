#include "Quarnel/GUI/GUIControl.h"

#include "Kit/HGE.h"
#include "Kit/KeyCodes.h"
#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/KeyboardOwner.h"

#include <algorithm>
#include <deque>

namespace Quarnel {

std::vector<CGUIControl*> g_guiControls;

namespace {

// Bumped whenever a control leaves the registry, so a scan knows when its snapshot may
// hold a control that has gone.
uint64_t g_removals = 0;

struct SSnapshotEntry
{
    CGUIControl* control;
    uint64_t serial;
};

// One snapshot buffer per nesting level of scans (a handler may update another control),
// reused from frame to frame; a deque, so a deeper level never moves a shallower one.
std::deque<std::vector<SSnapshotEntry>> g_snapshots;
size_t g_scanDepth = 0;

HGE* Kit()
{
    return PelfroFramework::GetEngineKit();
}

// A key the console holds never goes down for the game.
bool KeyDown(HGE* kit, int key)
{
    return kit && CKeyboardOwner::GameMayRead(key) && kit->Input_KeyDown(key);
}

// The button went up this frame, or is found not held.
bool Released(HGE* kit, int key)
{
    return !kit || !CKeyboardOwner::GameMayRead(key) || kit->Input_KeyUp(key) || !kit->Input_GetKeyState(key);
}

} // namespace

CGUIControl::CGUIControl()
{
    RegisterControl();
}

CGUIControl::~CGUIControl()
{
    auto found = std::find(g_guiControls.begin(), g_guiControls.end(), this);
    if (found != g_guiControls.end()) {
        g_guiControls.erase(found);
        ++g_removals;
    }
    m_action.Reset();
}

void CGUIControl::RegisterControl()
{
    g_guiControls.push_back(this);
}

void CGUIControl::Update(float)
{
    FireKeyEquivalent();
    UpdateMouse();
}

void CGUIControl::OnPositionChanged()
{
    CEntity::OnPositionChanged();
    m_rect.x = GetScrX() - m_rect.w * 0.5f;
    m_rect.y = GetScrY() - m_rect.h * 0.5f;
}

void CGUIControl::OnLeftButton(bool down)
{
    if (!down && m_leftPressed && m_mouseOver)
        FireAction();
}

void CGUIControl::OnMouseOver(bool) {}

void CGUIControl::OnRightButton(bool) {}

bool CGUIControl::HitTest(float x, float y)
{
    // The sums are kept as 32-bit floats, as the bounds are defined.
    const float right = m_rect.x + m_rect.w;
    const float bottom = m_rect.y + m_rect.h;
    return m_rect.x <= x && x <= right && m_rect.y <= y && y <= bottom;
}

void CGUIControl::FireKeyEquivalent()
{
    if (m_keyEquivalent > 0 && KeyDown(Kit(), m_keyEquivalent))
        FireAction();
}

void CGUIControl::FireAction()
{
    if (!m_enabled)
        return;
    if (!m_actionSound.empty()) {
        PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
        if (CAudioManager* audio = engine ? engine->GetAudioManager() : nullptr)
            audio->PlaySound(m_actionSound, false);
    }
    // The action may replace itself or clear this control's action while it runs: the local
    // reference keeps it alive until Invoke returns.
    CPointer<Action> action = m_action;
    if (action)
        action->Invoke(this);
}

void CGUIControl::SetAttribute(const std::string& name, float value)
{
    m_attributes.emplace(name, Attribute(value));
}

void CGUIControl::SetAttribute(const std::string& name, const std::string& value)
{
    m_attributes.emplace(name, Attribute(value));
}

const CGUIControl::Attribute* CGUIControl::GetAttribute(const std::string& name) const
{
    auto found = m_attributes.find(name);
    return found == m_attributes.end() ? nullptr : &found->second;
}

void CGUIControl::LoseMouse()
{
    if (m_mouseOver) {
        OnMouseOver(false);
        m_mouseOver = false;
    }
}

void CGUIControl::UpdateMouse()
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    HGE* kit = Kit();
    const float mx = engine ? engine->GetMouseX() : 0.0f;
    const float my = engine ? engine->GetMouseY() : 0.0f;

    if (!HitTest(mx, my)) {
        LoseMouse();
    } else {
        // The scan covers the controls registered when it began. Handlers called meanwhile
        // may add controls (not scanned) or delete them (skipped by their serial).
        if (g_snapshots.size() <= g_scanDepth)
            g_snapshots.resize(g_scanDepth + 1);
        std::vector<SSnapshotEntry>& snapshot = g_snapshots[g_scanDepth];
        snapshot.clear();
        for (CGUIControl* control : g_guiControls)
            snapshot.push_back({control, control->GetSerial()});
        const uint64_t removalsAtStart = g_removals;
        const float layer = GetLayer();
        const float z = GetScrZ();
        bool lost = false;
        ++g_scanDepth;
        for (size_t i = 0; i < snapshot.size(); ++i) {
            CGUIControl* other = snapshot[i].control;
            if (other == this)
                continue;
            if (g_removals != removalsAtStart && !PelfroFramework::CEntity::IsLive(other, snapshot[i].serial))
                continue;
            if (!other->HitTest(mx, my) || other->IsPaused() || !other->IsVisible())
                continue;
            const float otherLayer = other->GetLayer();
            if (layer < otherLayer || (layer == otherLayer && z < other->GetScrZ())) {
                lost = true;
                break;
            }
            other->OnMouseOver(false);
            other->m_mouseOver = false;
        }
        --g_scanDepth;
        if (lost) {
            // Covered: no press or release is handled this frame.
            LoseMouse();
            return;
        }
        if (!m_mouseOver) {
            OnMouseOver(true);
            m_mouseOver = true;
        }
        if (!m_leftPressed && KeyDown(kit, HGEK_LBUTTON)) {
            OnLeftButton(true);
            m_leftPressed = true;
        }
        if (!m_rightPressed && KeyDown(kit, HGEK_RBUTTON)) {
            OnRightButton(true);
            m_rightPressed = true;
        }
    }

    // The flags are cleared after the calls, so the handlers still see them set.
    if (m_leftPressed && Released(kit, HGEK_LBUTTON)) {
        OnLeftButton(false);
        m_leftPressed = false;
    }
    if (m_rightPressed && Released(kit, HGEK_RBUTTON)) {
        OnRightButton(false);
        m_rightPressed = false;
    }
}

} // namespace Quarnel
