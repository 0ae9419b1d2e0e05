#pragma once
// A two-state box drawn with an "on" or an "off" image stretched over its rect. A release
// over it toggles the state (also while disabled) and fires the action when the click was
// completed over it. The box owns its images. Main thread only.

#include "Quarnel/GUI/GUIControl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quarnel {

class CAnimation;

class CCheckBox : public CGUIControl
{
public:
    CCheckBox();
    ~CCheckBox() override;

    void Update(float elapsed) override;
    void Render() override;
    void OnLeftButton(bool down) override;

    // 0 is off, any other value on.
    int32_t GetState() const { return m_state; }
    // No action.
    void SetState(int32_t state) { m_state = state; }
    void SetOnTexture(const std::string& fileName);
    void SetOffTexture(const std::string& fileName);

private:
    int32_t m_state = 0;
    std::unique_ptr<CAnimation> m_on;
    std::unique_ptr<CAnimation> m_off;
};

} // namespace Quarnel
