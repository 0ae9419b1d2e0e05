#pragma once
// An action whose callback runs in every update in which it steps.

#include "Quarnel/Core/Timer/IAction.h"

namespace Quarnel {

class Action : public IAction
{
public:
    using Callback = std::function<void()>;

    Action(Callback callback, float delay, bool repeat, float interval, float runTime, const std::string& label);

    bool Step(float elapsed) override;

private:
    Callback m_callback;
};

} // namespace Quarnel
