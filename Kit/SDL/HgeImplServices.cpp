// The kit object's input, ini, resource and random operations: each belongs to its service.
#include "Kit/SDL/HgeImpl.h"

#include "Kit/Letterbox.h"

#include <SDL.h>

namespace {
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
    return m_resources.Load(filename, size);
}
void HGE_Impl::Resource_Free(void* res)
{
    m_resources.Free(res);
}

bool HGE_Impl::Resource_AttachPack(const char* filename, const char* password)
{
    return m_resources.AttachPack(filename, password);
}

void HGE_Impl::Resource_RemovePack(const char* filename)
{
    m_resources.RemovePack(filename);
}
void HGE_Impl::Resource_RemoveAllPacks()
{
    m_resources.RemoveAllPacks();
}
char* HGE_Impl::Resource_MakePath(const char* filename)
{
    return m_resources.MakePath(filename);
}
char* HGE_Impl::Resource_EnumFiles(const char* wildcard)
{
    return m_resources.EnumFiles(wildcard);
}
char* HGE_Impl::Resource_EnumFolders(const char* wildcard)
{
    return m_resources.EnumFolders(wildcard);
}

void HGE_Impl::Ini_SetInt(const char* section, const char* name, int value)
{
    m_ini.SetInt(section, name, value);
}
int HGE_Impl::Ini_GetInt(const char* section, const char* name, int def_val)
{
    return m_ini.GetInt(section, name, def_val);
}

void HGE_Impl::Ini_SetFloat(const char* section, const char* name, float value)
{
    m_ini.SetFloat(section, name, value);
}

float HGE_Impl::Ini_GetFloat(const char* section, const char* name, float def_val)
{
    return m_ini.GetFloat(section, name, def_val);
}

void HGE_Impl::Ini_SetString(const char* section, const char* name, const char* value)
{
    m_ini.SetString(section, name, value);
}

char* HGE_Impl::Ini_GetString(const char* section, const char* name, const char* def_val)
{
    return m_ini.GetString(section, name, def_val);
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
