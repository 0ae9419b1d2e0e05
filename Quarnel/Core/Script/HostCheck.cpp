/*
 * Runs the script first, because that run is what should define the function called next; an empty
 * text also counts as failure.
 */
#include "Quarnel/Core/Script/HostCheck.h"

#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/HtmlText.h"
#include "Quarnel/Core/Script/ScriptHost.h"

const char kHostCheckScript[] = "data\\Scripts\\HostCheck.lua";

bool RunHostCheckScript(const std::string& path)
{
    ScriptHost& host = ScriptHost::Instance();
    if (!host.DoFile(path))
        return false;
    std::string text = host.ScriptCall<std::string>("HostCheckText");
    if (text.empty())
        return false;
    // Escaped so that markup characters in the script's text show literally.
    CGameLog::Info("Lua: " + EscapeHtml(text));
    return true;
}
