#pragma once
// What a button reports to its listener, each with the button's entity name: the left
// button went down on it (pressed) or came up (depressed), and the mouse entered or left
// it. Every operation is empty here. Buttons never own their listener; screens are the
// usual listeners. No virtual destructor: nothing deletes a listener through it. Main thread only.

#include <string>

namespace PelfroFramework {

class CButtonListener
{
public:
    virtual void ButtonPressed(const std::string& name);
    virtual void ButtonDepressed(const std::string& name);
    virtual void ButtonMouseEnter(const std::string& name);
    virtual void ButtonMouseLeave(const std::string& name);
};

} // namespace PelfroFramework
