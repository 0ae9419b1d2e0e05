/*
 * Hands the manager's sound volume, read afresh at each call, to the stream.
 */
#include "Quarnel/Audio/AmbientSoundTrack.h"

#include "Quarnel/Audio/AudioManager.h"

namespace PelfroFramework {

void CAmbientSoundTrack::ApplyVolume()
{
    SetStreamVolume(m_owner->GetSoundVolume());
}

} // namespace PelfroFramework
