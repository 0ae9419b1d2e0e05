/*
 * Builds short texts about the machine from Linux sources. The global getters at the end fetch raw
 * text from the system and hand it to the Platform parsers, which work on their string arguments
 * alone and so can be run on sample text. Those parsers share a few line-scanning helpers that
 * return an empty string for a missing key, and the callers turn that into a shorter text, a zero
 * or "Unknown". The video text is the exception: it comes from a live GL context and is kept for
 * the life of the process.
 */
#include "Platform/SystemDescription.h"

#include "Platform/RasteriserThreads.h"

#include <SDL.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

std::string ReadTextFile(const char* path)
{
    // Copies the stream to its end instead of asking for a size first, because files under /proc
    // report a size of zero. A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(const std::string& text)
{
    // A text of blanks alone has no first character to keep, so it must return before the length
    // is computed from npos.
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Value of "key=value" (os-release) with its quotes taken off.
std::string OsReleaseValue(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The "=" is part of the comparison and the match starts at the first column, so "NAME"
        // matches neither "PRETTY_NAME=" nor "NAME_X=", and "VERSION" does not pick up
        // "VERSION_ID=".
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = Trim(line.substr(key.size() + 1));
        // The quotes come off only as a matching pair; the length check keeps a lone quote from
        // counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::string();
}

// Value of "key<tabs>: value" (cpuinfo) of the first processor.
std::string ColonValue(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // The whole trimmed key must match, so "model" does not stop at "model name". Only the
        // first colon splits the line; later ones stay in the value.
        if (Trim(line.substr(0, colon)) == key)
            return Trim(line.substr(colon + 1));
    }
    return std::string();
}

// A meminfo value in kB (0 when absent).
double MemInfoKb(const std::string& text, const std::string& key)
{
    std::string value = ColonValue(text, key);
    // strtod stops at the unit, so "16384000 kB" gives 16384000.
    return value.empty() ? 0.0 : std::strtod(value.c_str(), nullptr);
}

struct SLanguageName
{
    const char* code;
    const char* name;
};

const SLanguageName kLanguages[] = {
    {"en", "English"},    {"de", "German"},    {"fr", "French"},    {"es", "Spanish"},    {"it", "Italian"},
    {"pt", "Portuguese"}, {"nl", "Dutch"},     {"sv", "Swedish"},   {"da", "Danish"},     {"nb", "Norwegian"},
    {"no", "Norwegian"},  {"fi", "Finnish"},   {"pl", "Polish"},    {"cs", "Czech"},      {"sk", "Slovak"},
    {"hu", "Hungarian"},  {"ru", "Russian"},   {"uk", "Ukrainian"}, {"bg", "Bulgarian"},  {"el", "Greek"},
    {"tr", "Turkish"},    {"ja", "Japanese"},  {"zh", "Chinese"},   {"ko", "Korean"},     {"ro", "Romanian"},
    {"hr", "Croatian"},   {"sl", "Slovenian"}, {"sr", "Serbian"},   {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"et", "Estonian"},   {"he", "Hebrew"},    {"ar", "Arabic"},
};

std::string MakeVideoDescription()
{
    typedef const unsigned char* (*GetStringFunc)(unsigned int);
    typedef void (*GetIntegervFunc)(unsigned int, int*);
    const unsigned int kGlVendor = 0x1F00, kGlRenderer = 0x1F01, kGlVersion = 0x1F02;
    const unsigned int kGlMaxTextureImageUnits = 0x8872;

    // This context is the process's first: the driver takes its thread count from it.
    Platform::KeepCoreFromSoftwareRasteriser();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return "Unknown";
    // The display connection and the GL driver stay for the game's own window, which
    // would otherwise set both up again at once; SDL lets them go when it quits.
    SDL_GL_LoadLibrary(nullptr);
    std::string text = "Unknown";
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) {
        // Creating the context also makes it current, which glGetString needs; the function
        // pointers are therefore fetched and called only inside this block.
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            auto getString = reinterpret_cast<GetStringFunc>(SDL_GL_GetProcAddress("glGetString"));
            auto getIntegerv = reinterpret_cast<GetIntegervFunc>(SDL_GL_GetProcAddress("glGetIntegerv"));
            if (getString) {
                auto value = [&](unsigned int name) {
                    const unsigned char* s = getString(name);
                    // glGetString returns null on an error, and a std::string must not be built
                    // from null.
                    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
                };
                int units = 0;
                if (getIntegerv)
                    getIntegerv(kGlMaxTextureImageUnits, &units);
                std::string renderer = value(kGlRenderer);
                if (!renderer.empty())
                    text = renderer + ", GL Driver: " + value(kGlVendor) + ", Version: " + value(kGlVersion) +
                           ", MaxSimultaneousTextures: " + std::to_string(units);
            }
            // The context goes before the window it was made for.
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    return text;
}

} // namespace

namespace Platform {

// With PRETTY_NAME "Debian GNU/Linux 12" and the kernel parts "Linux", "6.1.0" and "x86_64" the
// result is "Debian GNU/Linux 12 (Linux 6.1.0 x86_64)". Empty parts add no stray spaces or
// brackets.
std::string DescribeOS(const std::string& osRelease, const std::string& sysName, const std::string& release,
                       const std::string& machine)
{
    std::string name = OsReleaseValue(osRelease, "PRETTY_NAME");
    if (name.empty()) {
        name = OsReleaseValue(osRelease, "NAME");
        std::string version = OsReleaseValue(osRelease, "VERSION");
        if (!version.empty())
            name += (name.empty() ? "" : " ") + version;
    }
    std::string kernel = sysName;
    for (const std::string* part : {&release, &machine})
        if (!part->empty())
            kernel += (kernel.empty() ? "" : " ") + *part;
    if (name.empty() && kernel.empty())
        return "Unknown";
    if (kernel.empty())
        return name;
    return name.empty() ? kernel : name + " (" + kernel + ")";
}

std::string DescribeLanguage(const std::string& locale)
{
    // Cuts territory, encoding and modifier: "pt_BR.UTF-8" leaves "pt", and "C.UTF-8" leaves "C",
    // which counts as English below. Without a separator the whole text stays.
    std::string code = locale.substr(0, locale.find_first_of("_.@"));
    // tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : code)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code.empty() || code == "c" || code == "posix")
        return "English";
    for (const SLanguageName& language : kLanguages)
        if (code == language.code)
            return language.name;
    return code;
}

std::string DescribeProcessor(const std::string& cpuInfo)
{
    std::string mhz = ColonValue(cpuInfo, "cpu MHz");
    // The fraction is dropped, not rounded: "2899.998" gives 2899. A missing line gives 0.
    long number = mhz.empty() ? 0 : static_cast<long>(std::strtod(mhz.c_str(), nullptr));
    return ColonValue(cpuInfo, "vendor_id") + ", " + ColonValue(cpuInfo, "model name") + ", ~" +
           std::to_string(number) + " Mhz";
}

std::string DescribeMemory(const std::string& memInfo)
{
    // The kernel's "kB" are units of 1024 bytes, so 16384000 kB prints as 16000.0 mb.
    const double kbPerMb = 1024.0;
    double total = MemInfoKb(memInfo, "MemTotal");
    double available = MemInfoKb(memInfo, "MemAvailable");
    double swapTotal = MemInfoKb(memInfo, "SwapTotal");
    double swapFree = MemInfoKb(memInfo, "SwapFree");
    char text[256];
    std::snprintf(text, sizeof text, "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)",
                  total / kbPerMb, available / kbPerMb, (total + swapTotal) / kbPerMb,
                  (available + swapFree) / kbPerMb);
    return text;
}

bool ParseKernelVersion(const std::string& release, int& major, int& minor)
{
    major = minor = 0;
    // Scanned into locals because a text such as "6" fills the first number and still fails; the
    // caller then sees 0, 0 and not 6, 0.
    int a = 0, b = 0;
    if (std::sscanf(release.c_str(), "%d.%d", &a, &b) != 2)
        return false;
    major = a;
    minor = b;
    return true;
}

} // namespace Platform

bool GetOSVersion(int& major, int& minor)
{
    // Cleared here too, since a failing uname returns before the parser can do it.
    major = minor = 0;
    utsname name;
    if (uname(&name) != 0)
        return false;
    return Platform::ParseKernelVersion(name.release, major, minor);
}

std::string GetOSDescription()
{
    utsname name;
    if (uname(&name) != 0)
        return Platform::DescribeOS(ReadTextFile("/etc/os-release"), "", "", "");
    std::string osRelease = ReadTextFile("/etc/os-release");
    // The second path is the standard fallback location for the same data.
    if (osRelease.empty())
        osRelease = ReadTextFile("/usr/lib/os-release");
    return Platform::DescribeOS(osRelease, name.sysname, name.release, name.machine);
}

std::string GetComputerNameText()
{
    // gethostname may leave a cut-off name unterminated; the zeroed buffer and the length one
    // short keep a final zero in place.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

std::string GetSystemLanguage()
{
    // The system default, not the program's own setlocale: the environment a user session
    // hands down, in the order the C library reads it for messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, so the next one is tried.
        if (value && *value)
            return Platform::DescribeLanguage(value);
    }
    return Platform::DescribeLanguage("");
}

std::string GetProcessorDescription()
{
    return Platform::DescribeProcessor(ReadTextFile("/proc/cpuinfo"));
}

std::string GetMemoryStatusText()
{
    return Platform::DescribeMemory(ReadTextFile("/proc/meminfo"));
}

std::string GetVideoDescription()
{
    static std::once_flag once;
    static std::string text;
    // Concurrent first callers wait here until the text is made. An "Unknown" result is kept as
    // well and not tried again.
    std::call_once(once, [] { text = MakeVideoDescription(); });
    return text;
}
