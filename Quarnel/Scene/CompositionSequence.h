#pragma once
// A composition element that holds child elements and runs them on its own clock:
// duration, speed, cycling, start delay, stop time, destroy-on-end and an end action. It
// draws its children last to first (the first added is on top) under its clip rectangle and
// can hand its combined opacity down to them.
//
// Ownership: a new sequence is stopped and outside the entity manager; attaching it to a
// parent registers it, once, unless another sequence owns it. A sequence owns its children
// (shared pointers): an element belongs to at most one sequence, is taken back from the
// manager's pending list when added, and is refused when the manager has adopted it. Every
// walk over the children goes over a copy, so end actions may add or remove elements, and
// children that are no longer alive (a nested sequence that destroyed itself) are passed
// over. Main thread only.

#include "Quarnel/Core/InvocationArg.h"
#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Render/RenderClipper.h"
#include "Quarnel/Scene/CompositionElement.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quarnel {

class CCompositionSequence : public CCompositionElement, public CRenderClipper
{
public:
    typedef CInvocationArg<CCompositionSequence*> CEndAction;

    CCompositionSequence();
    ~CCompositionSequence() override;

    void Update(float elapsed) override;
    void Render() override;
    void OnAttached() override;
    void InvalidateTransform(bool dirty) override;
    void SetVisible(bool visible) override;
    void Rewind(float time) override;
    void Rewind(bool toEnd) override;

    // False when the element is refused: null, this sequence or one that owns it, already
    // in a sequence, or adopted by the entity manager.
    bool AddElement(CCompositionElement* element);
    void RemoveElement(CCompositionElement* element);
    // Stored (replacing the child's entry) when both names are non-empty and differ.
    void RegisterParentInfo(const std::string& childName, const std::string& parentName);
    CCompositionElement* GetElementByName(const std::string& name) const;
    // Links the stored pairs whose names both find children, then forgets every pair.
    void ResolveParentInfos();
    void ExtendChildDurations();

    void Play();
    void PlayWithDelay(float delay);
    // Plays from `from`; at `to` (when not -1) the sequence pauses itself.
    void PlayFrom(float from, float to = -1.0f);
    void Pause() { m_ownPause = true; }
    // Clears a pause; without one, restarts from the beginning.
    void Resume();

    float GetDuration() const { return m_duration; }
    void SetDuration(float duration);
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);
    bool IsCyclic() const { return m_cyclic; }
    void SetCyclic(bool cyclic) { m_cyclic = cyclic; }
    bool IsDestroysOnEnd() const { return m_destroyOnEnd; }
    void SetDestroysOnEnd(bool destroy) { m_destroyOnEnd = destroy; }
    bool IsConsiderParentOpacity() const { return m_considerParentOpacity; }
    void SetConsiderParentOpacity(bool consider) { m_considerParentOpacity = consider; }
    float GetCurrentTime() const { return m_time; }
    void SetCurrentTime(float time) { m_time = time; }
    bool IsOwnPaused() const { return m_ownPause; }
    float GetStopTime() const { return m_stopTime; }
    // Called with the sequence when the duration ends (not when it cycles); null for none.
    void SetEndAction(CEndAction* action) { m_endAction = action; }
    CEndAction* GetEndAction() const { return m_endAction.Get(); }

    const std::vector<std::shared_ptr<CCompositionElement>>& GetElements() const { return m_children; }
    // True while this sequence's draw pass runs over its children.
    bool IsDrawingChildren() const { return m_drawingChildren; }

private:
    typedef std::vector<std::shared_ptr<CCompositionElement>> CElementList;

    // Calls f on a copy of the children, first to last or last to first.
    template <typename F> void ForEachChild(bool lastFirst, F f);
    void RunEndAction();
    void Restart();

    bool m_speedSet = false;
    bool m_hasDuration = false;
    bool m_cyclic = false;
    bool m_delayActive = false;
    bool m_destroyOnEnd = true;
    bool m_ownPause = false;
    bool m_registered = false;
    bool m_considerParentOpacity = true;
    CElementList m_children;
    std::map<std::string, std::string> m_parentInfos; // child name -> parent name
    float m_duration = 1.0f;
    float m_time = 0.0f;
    float m_delay = 0.0f;
    float m_speed = 1.0f;
    float m_stopTime = -1.0f;
    CPointer<CEndAction> m_endAction;

    bool m_drawingChildren = false;
    bool m_walking = false;
    CElementList m_walkBuffer; // the copy of the outermost walk, kept to save allocations
};

} // namespace Quarnel
