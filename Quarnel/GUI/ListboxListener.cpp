/*
 * Ignores the report by default, so a listener need not override it.
 */
#include "Quarnel/GUI/ListboxListener.h"

namespace PelfroFramework {

void CListboxListener::ListboxClicked(const std::string&, const std::string&) {}

} // namespace PelfroFramework
