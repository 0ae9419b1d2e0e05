#pragma once
// The scene fixture with the GUI's script classes registered, a kit whose keys and mouse
// buttons the test presses and releases frame by frame, and an audio manager on a manual
// device. Tests keep their Lua values in the global table T, which goes before the engine.

#include "AudioDevice/ManualDevice.h"
#include "Kit/HelperKit.h"
#include "Quarnel/Audio/AudioEngineManagers.h"
#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "Quarnel/Scene/EntityHandle.h"

#include "../Scene/SceneFixture.h"
#include "../Scene/SceneKit.h"

#include <luabind/luabind.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

class GUIKit : public SceneKit
{
public:
    std::set<int> down; // went down this frame
    std::set<int> up;   // went up this frame
    std::set<int> held;

    // The texture resource manager keeps the kit it was made with for the whole process, so
    // every GUI test runs on one kit object; this clears what one test leaves behind.
    static GUIKit& Shared()
    {
        static GUIKit* kit = new GUIKit(); // lives until the process ends
        return *kit;
    }
    void Reset()
    {
        calls.clear();
        quads.clear();
        lines.clear();
        bools.clear();
        ints.clear();
        strings.clear();
        stringIsNull.clear();
        funcs.clear();
        frames = nesting = maxNesting = 0;
        delta = 0.01f;
        mouseX = mouseY = 0.0f;
        down.clear();
        up.clear();
        held.clear();
        loads.clear();
        active = true;
        fileResources = true;
        randomLowerBound = true;
        randomInts.clear();
        clips.clear();
        typed = 0;
    }
    int typed = 0; // the character of this frame

    bool Input_KeyDown(int key) override { return down.count(key) != 0; }
    bool Input_KeyUp(int key) override { return up.count(key) != 0; }
    bool Input_GetKeyState(int key) override { return held.count(key) != 0; }
    int Input_GetChar() override { return typed; }

    // A texture of w x h with the given pixels (0xAARRGGBB, top row first).
    HTEXTURE MakeTexture(int w, int h, const std::vector<DWORD>& image)
    {
        HTEXTURE id = static_cast<HTEXTURE>(textures.size() + 1);
        textures[id] = {w, h};
        texels[id] = image;
        return id;
    }
};

// The script modules of the GUI tests, in the game's order.
const std::vector<SScriptModule>& GUITestModules();

class GUITest : public SceneTest
{
protected:
    static constexpr int kRate = 1000;

    std::unique_ptr<PelfroFramework::CEngineManagers> MakeManagers() override
    {
        return std::make_unique<Quarnel::CAudioEngineManagers>();
    }
    FakeKit* Kit() override
    {
        m_guiKit.Reset();
        HelperKit::Substitute(&m_guiKit);
        return &m_guiKit;
    }
    // A texture file the kit loads at the given size (the file itself is empty).
    void AddTexture(const std::string& name, int width, int height)
    {
        m_guiKit.textureSizes[name] = {width, height};
        m_work.Write(name, "");
    }
    void SetUp() override
    {
        InstallScriptModules(GUITestModules());
        SceneTest::SetUp();
        m_engine->GetAudioManager()->SetDevice(m_device);
        Run("T = {}");
    }
    void TearDown() override
    {
        Run("T = nil collectgarbage()");
        SceneTest::TearDown();
        HelperKit::Substitute(nullptr);
    }

    bool Run(const std::string& code) { return ScriptHost::Instance().DoString(code); }
    lua_State* L() const { return ScriptHost::Instance().GetLuaState(); }
    luabind::object TValue(const std::string& name) const { return luabind::globals(L())["T"][name]; }
    template <typename T> T Get(const std::string& name) const { return luabind::object_cast<T>(TValue(name)); }
    bool IsNil(const std::string& name) const { return luabind::type(TValue(name)) == LUA_TNIL; }
    // T[name] := the object, as a plain (not owned) reference.
    template <typename P> void Put(const std::string& name, P* object) { luabind::globals(L())["T"][name] = object; }
    std::string LogText() const { return TempDir::Read(m_save.Path() + "/Log.html"); }
    size_t LuaErrorCount() const
    {
        const std::string text = LogText();
        size_t count = 0;
        for (size_t at = text.find("Lua error:"); at != std::string::npos; at = text.find("Lua error:", at + 1))
            ++count;
        return count;
    }

    // The engine's mouse position and the kit's current one.
    void MouseAt(float x, float y)
    {
        m_engine->SetMousePosition(x, y);
        m_guiKit.mouseX = x;
        m_guiKit.mouseY = y;
    }
    // The button or key goes down (and stays held) in this frame.
    void Press(int key)
    {
        m_guiKit.down.insert(key);
        m_guiKit.held.insert(key);
    }
    void Release(int key)
    {
        m_guiKit.up.insert(key);
        m_guiKit.held.erase(key);
    }
    // Ends the kit's frame: the went-down and went-up events are over.
    void EndInputFrame()
    {
        m_guiKit.down.clear();
        m_guiKit.up.clear();
    }

    GUIKit& m_guiKit = GUIKit::Shared();
    audiere::RefPtr<audiere::ManualDevice> m_device = audiere::ManualDevice::Create(kRate);
};
