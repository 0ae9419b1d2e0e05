// The kit object's input, ini, resource and random operations.
// Interim forms until the dedicated services join.
#include "Kit/SDL/HgeImpl.h"

#include "Kit/Letterbox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {
std::string g_pathBuffer;
std::string g_iniBuffer;
unsigned g_seed = 0;
Letterbox g_letterbox;
float g_mouseX = 0, g_mouseY = 0;
} // namespace

void HGE_Impl::CreateServices() {}

void HGE_Impl::InputHandleEvent(const SDL_Event& event)
{
    if (event.type == SDL_MOUSEMOTION)
        g_letterbox.WindowToLogical(float(event.motion.x), float(event.motion.y), &g_mouseX, &g_mouseY);
}

void HGE_Impl::InputClearFrame() {}
void HGE_Impl::InputSetLetterbox(const Letterbox& box)
{
    g_letterbox = box;
}

void* HGE_Impl::Resource_Load(const char* filename, DWORD* size)
{
    std::ifstream in(filename, std::ios::binary | std::ios::ate);
    if (!in) {
        PostError(std::string("Can't load resource: ") + filename);
        return nullptr;
    }
    std::streamsize length = in.tellg();
    in.seekg(0);
    char* data = static_cast<char*>(std::malloc(size_t(length) + 1));
    in.read(data, length);
    if (size)
        *size = DWORD(length);
    return data;
}

void HGE_Impl::Resource_Free(void* res)
{
    std::free(res);
}
bool HGE_Impl::Resource_AttachPack(const char*, const char*)
{
    return false;
}
void HGE_Impl::Resource_RemovePack(const char*) {}
void HGE_Impl::Resource_RemoveAllPacks() {}

char* HGE_Impl::Resource_MakePath(const char* filename)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        cwd[0] = 0;
    if (filename && filename[0] == '/')
        g_pathBuffer = filename;
    else
        g_pathBuffer = std::string(cwd) + "/" + (filename ? filename : "");
    return g_pathBuffer.data();
}

char* HGE_Impl::Resource_EnumFiles(const char*)
{
    return nullptr;
}
char* HGE_Impl::Resource_EnumFolders(const char*)
{
    return nullptr;
}

void HGE_Impl::Ini_SetInt(const char*, const char*, int) {}
int HGE_Impl::Ini_GetInt(const char*, const char*, int def_val)
{
    return def_val;
}
void HGE_Impl::Ini_SetFloat(const char*, const char*, float) {}
float HGE_Impl::Ini_GetFloat(const char*, const char*, float def_val)
{
    return def_val;
}
void HGE_Impl::Ini_SetString(const char*, const char*, const char*) {}

char* HGE_Impl::Ini_GetString(const char*, const char*, const char* def_val)
{
    g_iniBuffer = def_val ? def_val : "";
    return g_iniBuffer.data();
}

void HGE_Impl::Random_Seed(int seed)
{
    g_seed = seed ? unsigned(seed) : unsigned(m_clock->Now());
}

int HGE_Impl::Random_Int(int min, int max)
{
    g_seed = 214013 * g_seed + 2531011;
    return min + int((g_seed ^ (g_seed >> 15)) % unsigned(max - min + 1));
}

float HGE_Impl::Random_Float(float min, float max)
{
    g_seed = 214013 * g_seed + 2531011;
    return min + float(g_seed >> 16) * (1.0f / 65535.0f) * (max - min);
}

void HGE_Impl::Input_GetMousePos(float* x, float* y)
{
    *x = g_mouseX;
    *y = g_mouseY;
}

void HGE_Impl::Input_SetMousePos(float x, float y)
{
    float wx, wy;
    g_letterbox.LogicalToWindow(x, y, &wx, &wy);
    if (m_window)
        SDL_WarpMouseInWindow(m_window, int(wx), int(wy));
}

int HGE_Impl::Input_GetMouseWheel()
{
    return 0;
}
bool HGE_Impl::Input_IsMouseOver()
{
    return m_mouseOver;
}
bool HGE_Impl::Input_KeyDown(int)
{
    return false;
}
bool HGE_Impl::Input_KeyUp(int)
{
    return false;
}
bool HGE_Impl::Input_GetKeyState(int)
{
    return false;
}
const char* HGE_Impl::Input_GetKeyName(int)
{
    return "?";
}
int HGE_Impl::Input_GetKey()
{
    return 0;
}
int HGE_Impl::Input_GetChar()
{
    return 0;
}
bool HGE_Impl::Input_GetEvent(hgeInputEvent*)
{
    return false;
}
