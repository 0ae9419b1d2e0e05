/*
 * Gives each report an empty default, so a listener overrides just the reports it needs.
 */
#include "Quarnel/GUI/ButtonListener.h"

namespace PelfroFramework {

void CButtonListener::ButtonPressed(const std::string&) {}

void CButtonListener::ButtonDepressed(const std::string&) {}

void CButtonListener::ButtonMouseEnter(const std::string&) {}

void CButtonListener::ButtonMouseLeave(const std::string&) {}

} // namespace PelfroFramework
