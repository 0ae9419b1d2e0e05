// The kit object's input, ini, resource and random operations: each belongs to its service.
#include "Kit/SDL/HgeImpl.h"

#include <SDL.h>

// Loading and freeing go to the same m_resources, so a pointer obtained here goes back through
// Resource_Free and not through a general deallocator.
void* HGE_Impl::Resource_Load(const char* filename, DWORD* size)
{
    return m_resources.Load(filename, size);
}
void HGE_Impl::Resource_Free(void* res)
{
    m_resources.Free(res);
}

// The result of m_resources is returned unchanged, so a caller learns of a failed attach only from
// this value.
bool HGE_Impl::Resource_AttachPack(const char* filename, const char* password)
{
    return m_resources.AttachPack(filename, password);
}

// The pack is named by the same kind of filename argument that Resource_AttachPack takes;
// Resource_RemoveAllPacks needs no name.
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

// Setters and getters share the one m_ini object. The getters pass def_val on, so the choice
// between a stored value and the default is made there and not here.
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

// Seeds the same m_random that Random_Int and Random_Float draw from, so a call here concerns both
// kinds of number.
void HGE_Impl::Random_Seed(int seed)
{
    m_random.Random_Seed(seed);
}
int HGE_Impl::Random_Int(int min, int max)
{
    return m_random.Random_Int(min, max);
}
float HGE_Impl::Random_Float(float min, float max)
{
    return m_random.Random_Float(min, max);
}

void HGE_Impl::Input_GetMousePos(float* x, float* y)
{
    m_input.Input_GetMousePos(x, y);
}

// Moving the pointer takes two steps: m_input takes the position in the caller's coordinates and
// hands back the matching window position, then SDL moves the real cursor there.
void HGE_Impl::Input_SetMousePos(float x, float y)
{
    // Both start uninitialised, so m_input has to write them before the warp below reads them.
    int windowX, windowY;
    m_input.Input_SetMousePos(x, y, &windowX, &windowY);
    // SDL takes a null window to mean the one with mouse focus, so without this check the cursor
    // could be moved before the kit's window exists.
    if (m_window)
        SDL_WarpMouseInWindow(m_window, windowX, windowY);
}

int HGE_Impl::Input_GetMouseWheel()
{
    return m_input.Input_GetMouseWheel();
}
bool HGE_Impl::Input_IsMouseOver()
{
    return m_input.Input_IsMouseOver();
}
bool HGE_Impl::Input_KeyDown(int key)
{
    return m_input.Input_KeyDown(key);
}
bool HGE_Impl::Input_KeyUp(int key)
{
    return m_input.Input_KeyUp(key);
}
bool HGE_Impl::Input_GetKeyState(int key)
{
    return m_input.Input_GetKeyState(key);
}
const char* HGE_Impl::Input_GetKeyName(int key)
{
    return m_input.Input_GetKeyName(key);
}
int HGE_Impl::Input_GetKey()
{
    return m_input.Input_GetKey();
}
int HGE_Impl::Input_GetChar()
{
    return m_input.Input_GetChar();
}
// The event is written through the caller's pointer, and the returned bool is the one m_input
// gives.
bool HGE_Impl::Input_GetEvent(hgeInputEvent* event)
{
    return m_input.Input_GetEvent(event);
}
