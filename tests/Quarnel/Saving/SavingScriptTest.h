#pragma once
// A fixture for the saving layer's script classes: the host runs with the core's modules
// and this layer's, and every Lua object a test keeps in the global table "T" is collected
// when the test ends, so game states made by scripts write their files inside the test.

#include "Quarnel/Core/Script/ScriptModules.h"
#include "Quarnel/Saving/GameStateScript.h"
#include "Quarnel/Saving/PlayerScript.h"
#include "../Core/Script/ScriptTestFixture.h"

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

// In the order of the game's table.
inline const std::vector<SScriptModule>& SavingScriptModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back({{"SPlayer"}, {}, &RegisterPlayerScriptApi});
        table.push_back({{"CGameState", "CGameStateRecord"}, {}, &RegisterGameStateScriptApi});
        return table;
    }();
    return modules;
}

class SavingScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // Takes effect only before the host's first use, which is the first such test.
        InstallScriptModules(SavingScriptModules());
        ScriptTest::SetUp();
        ASSERT_TRUE(Host().DoString("T = {}"));
    }

    void TearDown() override
    {
        Collect("T = nil");
        ScriptTest::TearDown();
    }

    // Runs the chunk, then, once its locals are gone, a full collection (finalisers
    // included).
    bool Collect(const std::string& chunk)
    {
        bool ran = Host().DoString(chunk);
        return Host().DoString("collectgarbage('collect')") && ran;
    }

    // The expression's value as tostring gives it; "<failed>" when it could not be run.
    std::string Eval(const std::string& expression)
    {
        if (!Host().DoString("EvalResult = tostring(" + expression + ")"))
            return "<failed>";
        luabind::object result = luabind::globals(L())["EvalResult"];
        std::string text = luabind::object_cast<std::string>(result);
        Host().DoString("EvalResult = nil");
        return text;
    }

    // Lua string literal of a path, for chunks.
    static std::string Quoted(const std::string& text) { return "[==[" + text + "]==]"; }
};
