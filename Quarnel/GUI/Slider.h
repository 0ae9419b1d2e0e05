#pragma once
// A horizontal slider whose value runs from 0 to 1, dragged with the left button and drawn
// from up to four images: a background stretched over the rect, a fill shown left of the
// knob, the knob, and a strip of ten number frames drawn at the knob. While dragging a
// continuous slider follows the mouse and fires its action every frame; any slider commits
// the value and fires on the release, wherever the mouse is. The slider owns its images.
// Main thread only.

#include "Quarnel/GUI/GUIControl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quarnel {

class CAnimation;

class CSlider : public CGUIControl
{
public:
    CSlider();
    ~CSlider() override;

    void Update(float elapsed) override;
    void Render() override;
    void OnLeftButton(bool down) override;

    float GetValue() const { return m_value; }
    // Unchanged: no clamping, no action.
    void SetValue(float value) { m_value = value; }
    int32_t GetKnobSize() const { return m_knobSize; }
    void SetKnobSize(int32_t size) { m_knobSize = size; }
    bool IsContinuous() const { return m_continuous; }
    void SetContinuous(bool continuous) { m_continuous = continuous; }
    bool IsDragging() const { return m_dragging; }

    void SetBackgroundTexture(const std::string& fileName);
    void SetFillTexture(const std::string& fileName);
    void SetKnobTexture(const std::string& fileName);
    // Ten frames of w x h from the texture's top-left corner, hot spot at their centre.
    void SetNumbersTexture(const std::string& fileName, float w, float h);
    CAnimation* GetNumbersAnimation() const { return m_numbers.get(); }

    // The value drawn: the pending one while a non-continuous slider is dragged.
    float GetShownValue() const;
    // The value under the mouse x, clamped to 0..1; 0 when the rect is no wider than the
    // knob travels (a width equal to the knob leaves no room to move).
    float ValueAt(float mouseX) const;
    // The knob's centre x for a value.
    float KnobX(float value) const;
    // The number frame shown for a value: 0 at or below 0, else 1 and up, at most the last.
    int NumberFrame(float value) const;

private:
    bool m_horizontal = true;
    bool m_continuous = true;
    bool m_dragging = false;
    float m_value = 0.0f;
    float m_pendingValue = 0.0f;
    int32_t m_knobSize = 5;
    std::unique_ptr<CAnimation> m_background;
    std::unique_ptr<CAnimation> m_fill;
    std::unique_ptr<CAnimation> m_knob;
    std::unique_ptr<CAnimation> m_numbers;
};

} // namespace Quarnel
