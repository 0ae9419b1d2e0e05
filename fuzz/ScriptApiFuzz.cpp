// The whole script API under fuzzed scripts: the game application on a kit that draws
// nothing, in a small game folder of its own (side screens, a level with objects, a task and
// a tool, a texture, a font, a particle system, a sound and a movie), runs the script that
// fuzz/ScriptApiDriver.lua makes of each input, frame by frame. The application lives for
// the whole run (a process holds one); after each input every entity is destroyed and the
// timers cleared, so what an input leaves seldom reaches the next. A Lua error is no
// finding; a crash, a sanitizer report, a hang or a Lua panic (an abort) is.
#include "FuzzKit.h"

#include "Platform/DesktopIntegration.h"
#include "Platform/MessageService.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "Quarnel/Scene/Entity.h"
#include "Quarnel/Scene/EntityManager.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Base/GameApp/GameApp.h"
#include "src/Base/ScriptModuleTable.h"
#include "tools/ImageFiles.h"
#include "tools/MovieFiles.h"
#include "tools/ParticleFiles.h"

#include <luabind/class_info.hpp>
#include <luabind/luabind.hpp>
#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMaxFrames = 48;

// The kit as the application needs it to start: it starts, keeps its ini defaults, and
// hands out a fixed frame time.
class FuzzGameKit : public FuzzKit
{
public:
    bool System_Initiate() override { return true; }
    int Ini_GetInt(const char*, const char*, int def) override { return def; }
    float Ini_GetFloat(const char*, const char*, float def) override { return def; }
    char* Ini_GetString(const char*, const char*, const char* def) override
    {
        m_ini = def ? def : "";
        return &m_ini[0];
    }
    float Timer_GetDelta() override { return 1.0f / 60.0f; }
    void Input_GetMousePos(float* x, float* y) override
    {
        *x = 512;
        *y = 384;
    }
    bool Input_IsMouseOver() override { return true; }
    void Release() override {}

    static HGE* Create(int) { return s_kit; }
    static inline FuzzGameKit* s_kit = nullptr;

private:
    std::string m_ini;
};

// The desktop refuses everything: no wallpaper, no address opened, documents in the folder.
class QuietDesktop : public Platform::DesktopIntegration
{
public:
    explicit QuietDesktop(std::string documents) : m_documents(std::move(documents)) {}
    bool GetScreenSize(int& width, int& height) override
    {
        width = 1920;
        height = 1080;
        return true;
    }
    bool GetDisplayModes(std::vector<Platform::SDisplayMode>& modes) override
    {
        modes = {{1920, 1080, 32}, {1024, 768, 32}};
        return true;
    }
    std::string GetDocumentsFolder() override { return m_documents; }
    bool SetWallpaper(const std::string&, std::string* error) override
    {
        if (error)
            *error = "no desktop here";
        return false;
    }
    bool OpenUrl(const std::string&) override { return false; }

private:
    std::string m_documents;
};

void Write(const std::string& path, const std::string& bytes)
{
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        std::string dir;
        std::stringstream parts(path.substr(0, slash));
        for (std::string part; std::getline(parts, part, '/');) {
            dir += part + "/";
            mkdir(dir.c_str(), 0700);
        }
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string WavFile()
{
    std::string s = "RIFF";
    const int samples = 800;
    ImageFiles::Put(s, 36 + samples * 2, 4);
    s += "WAVEfmt ";
    ImageFiles::Put(s, 16, 4);
    ImageFiles::Put(s, 1, 2);     // PCM
    ImageFiles::Put(s, 1, 2);     // mono
    ImageFiles::Put(s, 8000, 4);  // rate
    ImageFiles::Put(s, 16000, 4); // bytes a second
    ImageFiles::Put(s, 2, 2);
    ImageFiles::Put(s, 16, 2);
    s += "data";
    ImageFiles::Put(s, samples * 2, 4);
    for (int i = 0; i < samples; ++i)
        ImageFiles::Put(s, uint16_t(int16_t((i % 40 - 20) * 800)), 2);
    return s;
}

const char kGameInit[] = R"(
function RegisterConsoleCommands() end
function InitResources() end
function StartApplication() end
function AppFocusLost() end
function AppFocusGain() end
function FullScreenChange() end
function DisplayMessage() end
)";

// Side screens and the level call back into the driver, so their callbacks run fuzzed work
// in the middle of the engine's own.
const char kPanel[] = R"(
local callbacks = {__index = function(t, name) return function(self, ...) FuzzDriver.Callback() end end}
function CPanel(name, screen)
    local o = {screen = screen}
    function o:GetTaskTextPos(key) FuzzDriver.Callback() return Vector(900, 700) end
    return setmetatable(o, callbacks)
end
)";
const char kInventory[] = R"(
local callbacks = {__index = function(t, name) return function(self, ...) FuzzDriver.Callback() end end}
function CInventory(name, screen)
    local o = {screen = screen}
    function o:GetToolObject(tool) FuzzDriver.Callback() return nil end
    return setmetatable(o, callbacks)
end
)";
const char kLevel[] = R"(
local tex = "data\\Fuzz\\tex.png"
for i = 1, 4 do
    play_field:CreateObject("Obj" .. i, CreateAnimationByTextureName(tex), 100 * i, 200, i, 0, 1, 1)
end
play_field:CreateObject("Key", CreateAnimationByTextureName(tex), 600, 600, 9, 0.3, 1, 1)
local task = CTask("TASK", "TASKS", false)
task:AddObject("Obj1")
task:AddObject("Obj2")
play_field:GetLevelScreen():AddTask(task)
local callbacks = {__index = function(t, name) return function(self, ...) FuzzDriver.Callback() end end}
function CFuzzLevel(name)
    return setmetatable({}, callbacks)
end
)";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SHost
{
    std::string folder;
    std::unique_ptr<FuzzGameKit> kit;
    std::unique_ptr<QuietDesktop> desktop;
    std::vector<std::string> names;
    std::string driver;
    std::unique_ptr<GameApp> app;

    SHost()
    {
        // Deep enough that the pool's ".." names stay inside the folder.
        folder = FuzzFolder("scriptapi") + "/a/b/game";
        Write(folder + "/app.ini", "[SYSTEM]\nWindowed=1\n");
        Write(folder + "/data/Resource/main.res", "; nothing to load\n");
        Write(folder + "/data/Text/Strings.txt", "[HGESTRINGTABLE]\nTASK=Task\nTASKS=Tasks\n");
        Write(folder + "/data/Scripts/Constants.lua", "");
        Write(folder + "/data/Scripts/GameInit.lua", kGameInit);
        Write(folder + "/data/Scripts/Screens/Panel.lua", kPanel);
        Write(folder + "/data/Scripts/Screens/Inventory.lua", kInventory);
        Write(folder + "/data/Fuzz/level.lua", kLevel);
        std::vector<uint32_t> pixels(32 * 32);
        for (int i = 0; i < 32 * 32; ++i)
            pixels[size_t(i)] = (i % 32 - 16) * (i % 32 - 16) + (i / 32 - 16) * (i / 32 - 16) < 200 ? 0xFF80C040u : 0;
        Write(folder + "/data/Fuzz/tex.png", ImageFiles::Png(32, 32, pixels));
        Write(folder + "/data/Fuzz/font.fnt",
              "[HGEFONT]\nBitmap=tex.png\nChar=\"A\",0,0,8,8,0,0\nChar=\"B\",8,0,8,8,0,0\n");
        Write(folder + "/data/Fuzz/tail.psi", ParticleFiles::Psi(ParticleFiles::Fountain(50, 1, 0, 40)));
        Write(folder + "/data/Fuzz/sound.wav", WavFile());
        MovieFiles::SMovieSpec movie;
        movie.width = 16;
        movie.height = 16;
        movie.frames = 3;
        Write(folder + "/data/Fuzz/movie.ogv", MovieFiles::Encode(movie));
        mkdir((folder + "/home").c_str(), 0700);
        mkdir((folder + "/documents").c_str(), 0700);
        if (chdir(folder.c_str()) != 0)
            std::abort();
        setenv("XDG_DATA_HOME", (folder + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/home").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder + "/home").c_str(), 1);

        kit = std::make_unique<FuzzGameKit>();
        kit->SetFolder(folder);
        FuzzGameKit::s_kit = kit.get();
        PelfroFramework::CEngine::SetKitFactory(&FuzzGameKit::Create);
        desktop = std::make_unique<QuietDesktop>(folder + "/documents");
        Platform::SetDesktopIntegration(desktop.get());
        Platform::SetMessageService([](const Platform::SMessage&) {});
        CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
        InstallScriptModules(GetGameScriptModules());
        for (const SScriptModule& module : GetGameScriptModules())
            for (const std::string& name : module.classes)
                names.push_back(name);
        names.push_back("load_level");
        driver = ReadFile(QUARNEL_SOURCE_DIR "/fuzz/ScriptApiDriver.lua");
        lua_State* L = ScriptHost::Instance().GetLuaState();
        luabind::bind_class_info(L);
        if (driver.empty() || luaL_dostring(L, driver.c_str()) != 0)
            std::abort();
        app = std::make_unique<GameApp>();
        if (!app->Init())
            std::abort();
        Setup();
    }

    // Calls FuzzDriver.<name>(argument) protected; the number it returns, or -1.
    int CallDriver(const char* name, const std::string* argument = nullptr)
    {
        lua_State* L = ScriptHost::Instance().GetLuaState();
        const int top = lua_gettop(L);
        lua_getglobal(L, "FuzzDriver");
        lua_getfield(L, -1, name);
        int args = 0;
        if (argument) {
            lua_pushlstring(L, argument->data(), argument->size());
            args = 1;
        }
        int result = -1;
        if (lua_pcall(L, args, 1, 0) == 0 && lua_isnumber(L, -1))
            result = int(lua_tointeger(L, -1));
        lua_settop(L, top);
        return result;
    }

    void Setup()
    {
        lua_State* L = ScriptHost::Instance().GetLuaState();
        const int top = lua_gettop(L);
        lua_getglobal(L, "FuzzDriver");
        lua_getfield(L, -1, "Setup");
        lua_createtable(L, int(names.size()), 0);
        for (size_t i = 0; i < names.size(); ++i) {
            lua_pushstring(L, names[i].c_str());
            lua_rawseti(L, -2, int(i + 1));
        }
        lua_pcall(L, 1, 0, 0);
        lua_settop(L, top);
    }

    void RunInput(const uint8_t* data, size_t size)
    {
        kit->NextInput();
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        CallDriver("Begin", &bytes);
        int frames = 0;
        for (int count; frames < kMaxFrames && (count = CallDriver("Run")) > 0;)
            for (int i = 0; i < count && frames < kMaxFrames; ++i, ++frames)
                Frame();
        CallDriver("End");
        // What the input made goes, as a script that destroys everything would have it.
        CGameManager::Instance()->GetGlobalTimer().Clear();
        auto* entities = app->GetEntityManager();
        for (int pass = 0; pass < 2 && entities; ++pass) {
            std::vector<PelfroFramework::CEntity*> all = entities->GetEntities();
            all.insert(all.end(), entities->GetPending().begin(), entities->GetPending().end());
            for (PelfroFramework::CEntity* entity : all)
                entity->Destroy();
            Frame();
        }
    }

    void Frame()
    {
        app->OnFrame();
        app->OnRender();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SHost* host = new SHost(); // lives until exit, as the game's singletons do
    host->RunInput(data, size);
    return 0;
}
