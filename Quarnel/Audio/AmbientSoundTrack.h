#pragma once
// An ambient loop: a music track in every way except that the sound master volume applies
// and the manager keeps it in its ambient list.

#include "Quarnel/Audio/MusicTrack.h"

namespace PelfroFramework {

class CAmbientSoundTrack : public CMusicTrack
{
public:
    using CMusicTrack::CMusicTrack;

    void ApplyVolume() override;
};

} // namespace PelfroFramework
