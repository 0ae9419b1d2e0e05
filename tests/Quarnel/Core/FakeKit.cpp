/*
 * Notes the calls it gets and answers them from values the test has set. A test points s_current
 * at its own object, the engine gets that object through Create and fills the state maps, and
 * System_Start then calls back into the engine through the functions stored there. The log and ini
 * calls work on real files whose paths come from the string states, so those states must be set
 * before the calls can have an effect.
 */
#include "FakeKit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>

FakeKit* FakeKit::s_current = nullptr;

HGE* FakeKit::Create(int version)
{
    if (version != HGE_VERSION || !s_current)
        return nullptr;
    // A refused Create leaves the count alone, so a test can compare references handed out with
    // those released.
    s_current->refCount++;
    return s_current;
}

void FakeKit::Release()
{
    refCount--;
    calls.push_back("Release");
}

bool FakeKit::System_Initiate()
{
    calls.push_back("System_Initiate");
    return initiateResult;
}

void FakeKit::System_Shutdown()
{
    calls.push_back("System_Shutdown");
}

bool FakeKit::System_Start()
{
    calls.push_back("System_Start");
    nesting++;
    if (nesting > maxNesting)
        maxNesting = nesting;
    while (frames < frameLimit) {
        // Counted before the callback runs, so the frame that ends the loop counts too, though it
        // is not rendered. Nested loops share this count and its limit.
        frames++;
        hgeCallback frame = funcs[HGE_FRAMEFUNC];
        if (!frame || frame())
            break;
        if (hgeCallback render = funcs[HGE_RENDERFUNC])
            render();
    }
    nesting--;
    return true;
}

void FakeKit::System_Log(const char* format, ...)
{
    const std::string& path = strings[HGE_LOGFILE];
    if (path.empty())
        return;
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

void FakeKit::System_SetStateBool(hgeBoolState state, bool value)
{
    bools[state] = value;
}

void FakeKit::System_SetStateFunc(hgeFuncState state, hgeCallback value)
{
    funcs[state] = value;
}

void FakeKit::System_SetStateInt(hgeIntState state, int value)
{
    ints[state] = value;
}

void FakeKit::System_SetStateString(hgeStringState state, const char* value)
{
    strings[state] = value ? value : "";
    // Keeps null apart from an empty string, since strings holds "" for both.
    stringIsNull[state] = value == nullptr;
    if (state == HGE_LOGFILE && value)
        std::fclose(std::fopen(value, "w"));
}

bool FakeKit::IniValue(const char* section, const char* name, std::string& value)
{
    std::ifstream in(strings[HGE_INIFILE]);
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // For "[Game]" the closing bracket is at 5, so the four characters from 1 on are
            // taken.
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        size_t eq = line.find('=');
        if (current == section && eq != std::string::npos && line.substr(0, eq) == name) {
            // The first '=' splits the line, so "a=b=c" gives "b=c" for "a". The first match wins,
            // and spaces are not trimmed.
            value = line.substr(eq + 1);
            return true;
        }
    }
    return false;
}

int FakeKit::Ini_GetInt(const char* section, const char* name, int def_val)
{
    std::string value;
    // A name that is present with an empty value gives 0, not the default.
    return IniValue(section, name, value) ? std::atoi(value.c_str()) : def_val;
}

float FakeKit::Ini_GetFloat(const char* section, const char* name, float def_val)
{
    std::string value;
    return IniValue(section, name, value) ? std::strtof(value.c_str(), nullptr) : def_val;
}

char* FakeKit::Ini_GetString(const char* section, const char* name, const char* def_val)
{
    std::string value;
    m_iniBuffer = IniValue(section, name, value) ? value : (def_val ? def_val : "");
    return &m_iniBuffer[0];
}

void FakeKit::Input_GetMousePos(float* x, float* y)
{
    *x = mouseX;
    *y = mouseY;
}

bool FakeKit::Gfx_BeginScene(HTARGET)
{
    calls.push_back("Gfx_BeginScene");
    return true;
}

void FakeKit::Gfx_Clear(DWORD color)
{
    calls.push_back("Gfx_Clear " + std::to_string(color));
}

void FakeKit::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z)
{
    lines.push_back({x1, y1, x2, y2, color, z});
}
