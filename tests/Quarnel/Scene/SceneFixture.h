#pragma once
// An engine started on the fake kit, with its entity manager, in a temporary current folder
// with the save folder beside it; scene tests make entities against it.

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Scene/Entity.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/SceneEngineManagers.h"

#include "../Core/FakeKit.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_oldCwd = cwd;
        ASSERT_EQ(chdir(m_work.Path().c_str()), 0);
        FakeKit::s_current = Kit();
        PelfroFramework::CEngine::SetKitFactory(&FakeKit::Create);
        CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
        m_engine.reset(MakeEngine());
        m_engine->InstallManagers(std::make_unique<Quarnel::CSceneEngineManagers>());
        m_engine->SetSaveFolder(m_save.Path() + "/");
        ASSERT_TRUE(StartEngine());
        ASSERT_NE(Manager(), nullptr);
    }
    void TearDown() override
    {
        m_engine.reset();
        PelfroFramework::CEngine::SetKitFactory(nullptr);
        FakeKit::s_current = nullptr;
        CGameLog::Instance().SetDescriptionSource({});
        CGameLog::Instance().SetPath("");
        ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
    }
    virtual FakeKit* Kit() { return &m_kit; }
    virtual PelfroFramework::CEngine* MakeEngine() { return new PelfroFramework::CEngine(); }
    virtual bool StartEngine() { return m_engine->Startup(); }
    CEntityManager* Manager() const { return m_engine->GetEntityManager(); }
    // One engine frame: the manager's update, then the drawing.
    void Frame()
    {
        m_engine->OnFrame();
        m_engine->OnRender();
    }

    std::string m_oldCwd;
    TempDir m_work;
    TempDir m_save;
    FakeKit m_kit;
    std::unique_ptr<PelfroFramework::CEngine> m_engine;
};
