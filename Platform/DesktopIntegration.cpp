/*
 * Answers desktop queries through SDL, the XDG environment variables and files, and a short-lived
 * D-Bus connection. Callers reach the methods through GetDesktopIntegration, which picks the
 * replacement in g_service or a built-in default. Screen queries need SDL video running; the
 * folder lookup reads the environment and user-dirs.dirs afresh on each call. SetWallpaper finds a
 * bus address, registers a connection, builds and sends one call, then releases everything before
 * it returns.
 */
#include "Platform/DesktopIntegration.h"

#include <SDL.h>
#include <dbus/dbus.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace Platform {

namespace {

const char kPortalService[] = "org.freedesktop.portal.Desktop";
const char kPortalPath[] = "/org/freedesktop/portal/desktop";
const char kWallpaperInterface[] = "org.freedesktop.portal.Wallpaper";
constexpr int kReplyTimeoutMs = 5000;

DesktopIntegration* g_service = nullptr;

// Unset and empty variables both come back as an empty string, so callers need a single test.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Appends one dictionary entry {key: variant} to an a{sv} being built.
void AppendOption(DBusMessageIter* dict, const char* key, int type, const void* value)
{
    // A variant's signature is a string, here one type character and its terminator, which limits
    // this helper to basic types. For a string, value must point to the char pointer, not to the
    // text. Containers close innermost first, as libdbus requires.
    const char signature[2] = {static_cast<char>(type), 0};
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    dbus_message_iter_append_basic(&variant, type, value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(dict, &entry);
}

} // namespace

bool DesktopIntegration::GetScreenSize(int& width, int& height)
{
    // On failure width and height keep the caller's values.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

bool DesktopIntegration::GetDisplayModes(std::vector<SDisplayMode>& modes)
{
    // Cleared before the checks, so a failed call never leaves an earlier list behind.
    modes.clear();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const int count = SDL_GetNumDisplayModes(0);
    if (count < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // A mode that cannot be read ends the list; the modes before it are kept and the call
        // still returns true.
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            break;
        // A Windows 32-bit mode is 8 bits each of red, green and blue in a 4-byte pixel. SDL
        // counts only the colour bits of such a format (XRGB8888 is 24), so the bits here
        // are the pixel's storage: SDL_BYTESPERPIXEL 4 is 32 bits, whether the fourth byte
        // is alpha or padding.
        modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8});
    }
    return true;
}

bool DesktopIntegration::OpenUrl(const std::string& url)
{
    return SDL_OpenURL(url.c_str()) == 0;
}

bool IsWebAddress(const std::string& url)
{
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t scheme = lower.compare(0, 7, "http://") == 0 ? 7 : lower.compare(0, 8, "https://") == 0 ? 8 : 0;
    if (scheme == 0 || url.size() <= scheme)
        return false;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        // 0x20 and below covers the control characters and the space; 0x7F is DEL. Bytes above
        // that, such as UTF-8 text, pass.
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\')
            return false;
    }
    return true;
}

std::string ParseDocumentsDir(const std::string& userDirs, const std::string& home)
{
    std::istringstream in(userDirs);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        // The key must start the line, so a line commented out with "#" is skipped. The first line
        // that matches decides the result, even when its value is rejected below.
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/u", "$HOME/Docs" becomes "/home/u/Docs": the five characters of "$HOME"
        // are replaced and the rest is kept.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // A relative value counts as absent, which lets GetDocumentsFolder fall back to its
        // default.
        if (value.empty() || value[0] != '/')
            return std::string();
        // The size test keeps a lone "/" from being emptied.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        return value;
    }
    return std::string();
}

std::string DesktopIntegration::GetDocumentsFolder()
{
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of the default folder under home.
    if (config.empty() || config[0] != '/')
        config = home.empty() ? std::string() : home + "/.config";
    if (!config.empty()) {
        // A missing file needs no check of its own: it reads as empty text, the parser finds no
        // key, and the fallback below applies.
        std::ifstream in(config + "/user-dirs.dirs");
        std::stringstream text;
        text << in.rdbuf();
        std::string folder = ParseDocumentsDir(text.str(), home);
        if (!folder.empty())
            return folder;
    }
    return home.empty() ? std::string() : home + "/Documents";
}

std::string FileUri(const std::string& absolutePath)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text. A space
    // (0x20) becomes "%20", and the byte 0xC3 becomes "%C3".
    for (unsigned char c : absolutePath) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

bool DesktopIntegration::SetWallpaper(const std::string& imagePath, std::string* error)
{
    DBusError failure;
    dbus_error_init(&failure);
    // The session bus's address, never an autolaunched bus: the game starts no programs.
    std::string address = Env("DBUS_SESSION_BUS_ADDRESS");
    if (address.empty()) {
        // Without an address, the socket named "bus" in the runtime folder is tried, and only if
        // it really is a socket.
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        struct stat info;
        if (!runtime.empty() && stat((runtime + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            address = "unix:path=" + runtime + "/bus";
    }
    if (address.empty() || address.compare(0, 11, "autolaunch:") == 0) {
        if (error)
            *error = "no session bus";
        return false;
    }
    // A private connection, closed here: nothing else of the game talks on the bus.
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &failure);
    // A connection opened by address must register with the bus before it may call other services.
    // A private one must also be closed before its last reference is dropped, hence close and then
    // unref here and at the end.
    if (bus && !dbus_bus_register(bus, &failure)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
    }
    if (!bus) {
        if (error)
            *error = std::string("no session bus: ") + (failure.message ? failure.message : "unknown");
        dbus_error_free(&failure);
        return false;
    }
    // With this flag set, libdbus would end the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(bus, false);
    DBusMessage* call =
        dbus_message_new_method_call(kPortalService, kPortalPath, kWallpaperInterface, "SetWallpaperURI");
    bool ok = false;
    if (call) {
        const std::string uri = FileUri(imagePath);
        const char* parent = "";
        const char* uriText = uri.c_str();
        DBusMessageIter args, options;
        dbus_message_iter_init_append(call, &args);
        // libdbus takes the address of the value, so for strings it gets a pointer to the char
        // pointer.
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parent);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &uriText);
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
        // D-Bus booleans are read as a 32-bit dbus_bool_t; a one-byte C++ bool would be too small.
        dbus_bool_t preview = false;
        const char* setOn = "background";
        AppendOption(&options, "show-preview", DBUS_TYPE_BOOLEAN, &preview);
        AppendOption(&options, "set-on", DBUS_TYPE_STRING, &setOn);
        dbus_message_iter_close_container(&args, &options);
        // Blocks the caller for up to kReplyTimeoutMs. An error reply comes back as null with
        // failure filled in, so a non-null reply means the call was accepted; its contents are not
        // read.
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kReplyTimeoutMs, &failure);
        if (reply) {
            ok = true;
            dbus_message_unref(reply);
        } else if (error) {
            *error = std::string("no wallpaper portal: ") + (failure.message ? failure.message : "no reply");
        }
        dbus_message_unref(call);
    } else if (error) {
        *error = "no wallpaper portal: the call could not be made";
    }
    // Freeing an error that was never set is allowed, so success and failure share this cleanup.
    dbus_error_free(&failure);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return ok;
}

DesktopIntegration& GetDesktopIntegration()
{
    // Built on the first call and kept until exit, so returned references to it stay valid.
    static DesktopIntegration defaultService;
    return g_service ? *g_service : defaultService;
}

void SetDesktopIntegration(DesktopIntegration* service)
{
    // Just the pointer is kept, so the object must outlive its use here or be replaced first.
    g_service = service;
}

} // namespace Platform
