/*
 * Turns the engine's manager calls into short texts, appended in call order to an SRecord that the
 * test owns and can read after this object is gone. The device and live-count queries add no text
 * and answer from fields the test sets in the same record. Calls that take a manager also check
 * that it is the marker handed out at creation; a mismatch fails the test, but the call goes on.
 */
#pragma once
// A stand-in for the managers of the layers above the core: it records every call the
// engine makes into a record the test keeps, and hands out two marker pointers that the
// engine passes back but never follows.

#include "Quarnel/Core/EngineManagers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class FakeManagers : public PelfroFramework::CEngineManagers
{
public:
    struct SRecord
    {
        std::vector<std::string> calls;
        bool device = true;
        int liveEntities = 0;
        int liveTracks = 0;
    };

    explicit FakeManagers(SRecord& record) : m_record(record) {}

    static CAudioManager* Audio()
    {
        // Only the address matters: a static has one fixed address for the whole run, and it
        // differs from the one in Entities.
        static char marker;
        return reinterpret_cast<CAudioManager*>(&marker);
    }
    static CEntityManager* Entities()
    {
        static char marker;
        return reinterpret_cast<CEntityManager*>(&marker);
    }

    // The comma runs Record first and then yields the marker as the result.
    CAudioManager* CreateAudioManager() override { return Record("create audio"), Audio(); }
    bool HasAudioDevice(CAudioManager* manager) override
    {
        EXPECT_EQ(manager, Audio());
        return m_record.device;
    }
    void SetAudioVolumes(CAudioManager* manager, float sound, float music) override
    {
        EXPECT_EQ(manager, Audio());
        std::ostringstream text;
        // A stream drops trailing zeros, so 0.5 and 1 give "volumes 0.5 1".
        text << "volumes " << sound << " " << music;
        Record(text.str());
    }
    void UpdateAudio(CAudioManager* manager, float elapsed) override
    {
        EXPECT_EQ(manager, Audio());
        // std::to_string writes six decimals, so 0.01 gives "update audio 0.010000".
        Record("update audio " + std::to_string(elapsed));
    }
    void PauseMusic(CAudioManager* manager) override
    {
        EXPECT_EQ(manager, Audio());
        Record("pause music");
    }
    void ResumeMusic(CAudioManager* manager) override
    {
        EXPECT_EQ(manager, Audio());
        Record("resume music");
    }
    void DeleteAudioManager(CAudioManager* manager) override
    {
        EXPECT_EQ(manager, Audio());
        Record("delete audio");
    }
    int LiveTrackCount() override { return m_record.liveTracks; }

    CEntityManager* CreateEntityManager() override { return Record("create entities"), Entities(); }
    void UpdateEntities(CEntityManager* manager, float elapsed) override
    {
        EXPECT_EQ(manager, Entities());
        Record("update entities " + std::to_string(elapsed));
    }
    void RenderEntities(CEntityManager* manager) override
    {
        EXPECT_EQ(manager, Entities());
        Record("render entities");
    }
    void DeleteEntityManager(CEntityManager* manager) override
    {
        EXPECT_EQ(manager, Entities());
        Record("delete entities");
    }
    int LiveEntityCount() override { return m_record.liveEntities; }

private:
    void Record(const std::string& call) { m_record.calls.push_back(call); }

    // A reference, so the record must outlive this object.
    SRecord& m_record;
};
