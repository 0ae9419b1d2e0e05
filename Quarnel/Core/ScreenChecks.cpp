/*
 * Vets the primary display for a given game size and shows an error box on refusal.
 * CheckStartupScreen asks about orientation first, so a portrait screen gets its own message even
 * if the mode exists.
 */
#include "Quarnel/Core/ScreenChecks.h"

#include "Platform/DesktopIntegration.h"
#include "Platform/MessageService.h"

#include <string>
#include <vector>

namespace Quarnel {

namespace {

void ShowError(const std::string& caption, const std::string& text)
{
    Platform::SMessage message;
    message.caption = caption;
    message.text = text;
    message.icon = Platform::EMessageIcon::Error;
    Platform::ShowMessage(message);
}

} // namespace

bool IsPortraitScreen()
{
    int width = 0, height = 0;
    // A failed read gives false, so an unknown size passes as not portrait; so does a square
    // screen, since the comparison is strict.
    return Platform::GetDesktopIntegration().GetScreenSize(width, height) && width < height;
}

bool IsScreenModeAvailable(int width, int height)
{
    std::vector<Platform::SDisplayMode> modes;
    // An unreadable mode list counts as no mode, which makes CheckStartupScreen refuse with the
    // resolution message.
    if (!Platform::GetDesktopIntegration().GetDisplayModes(modes))
        return false;
    for (const Platform::SDisplayMode& mode : modes)
        if (mode.width == width && mode.height == height && mode.bitsPerPixel == 32)
            return true;
    return false;
}

bool CheckStartupScreen(int width, int height)
{
    if (IsPortraitScreen()) {
        ShowError("Portrait Mode", "The game cannot be run in Portrait mode.");
        return false;
    }
    if (IsScreenModeAvailable(width, height))
        return true;
    ShowError("Initialization fail.", "The application requires screen resolution " + std::to_string(width) + " x " +
                                          std::to_string(height) + ".");
    return false;
}

} // namespace Quarnel
