#pragma once
// The engine's reach into the layers above the core. The engine makes, drives and deletes
// the entity and audio managers at fixed points of its start-up, frames and shutdown, and
// the shell asks for its localised texts; how each is done belongs to the layer that owns
// it, which installs its implementation on the engine (CEngine::InstallManagers) before
// Startup. Every operation here does nothing: a bare engine runs without entities, audio
// or a string table, and shows each text's key. Main thread only.

#include <string>

class CEntityManager;
class CAudioManager;

namespace PelfroFramework {

class CEngineManagers
{
public:
    virtual ~CEngineManagers() = default;

    // The first step of start-up, before the game log opens: the audio manager with its
    // output device opened (none when the device could not be opened).
    virtual CAudioManager* CreateAudioManager() { return nullptr; }
    virtual bool HasAudioDevice(CAudioManager*) { return false; }
    virtual void SetAudioVolumes(CAudioManager*, float /*sound*/, float /*music*/) {}
    virtual void UpdateAudio(CAudioManager*, float /*elapsed*/) {}
    virtual void PauseMusic(CAudioManager*) {}
    virtual void ResumeMusic(CAudioManager*) {}
    virtual void DeleteAudioManager(CAudioManager*) {}
    // Tracks still alive, for the shutdown line.
    virtual int LiveTrackCount() { return 0; }

    // The last step of start-up.
    virtual CEntityManager* CreateEntityManager() { return nullptr; }
    virtual void UpdateEntities(CEntityManager*, float /*elapsed*/) {}
    virtual void RenderEntities(CEntityManager*) {}
    virtual void DeleteEntityManager(CEntityManager*) {}
    // Entities still alive, for the shutdown line.
    virtual int LiveEntityCount() { return 0; }

    // The string table's text of the key.
    virtual std::string LocalizedText(const std::string& key) { return key; }
};

} // namespace PelfroFramework
