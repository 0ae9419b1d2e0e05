#pragma once
// What a list box reports to its listener on a press: the list box's entity name and a
// marker text (the listener reads the selection from the list box). Empty here. List boxes
// never own their listener; screens are the usual listeners. No virtual destructor: nothing deletes a listener through
// it. Main thread only.

#include <string>

namespace PelfroFramework {

class CListboxListener
{
public:
    virtual void ListboxClicked(const std::string& listboxName, const std::string& marker);
};

} // namespace PelfroFramework
