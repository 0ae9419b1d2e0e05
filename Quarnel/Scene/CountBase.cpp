/*
 * Defines the one shared counter, zero before any entity is constructed.
 */
#include "Quarnel/Scene/CountBase.h"

namespace PelfroFramework {

int32_t CCountBase::s_liveCount = 0;

} // namespace PelfroFramework
