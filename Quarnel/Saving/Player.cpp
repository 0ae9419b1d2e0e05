/*
 * Moves a player's four preferences between struct fields and the text of XML child elements. Both
 * directions walk the root's "Data" children, then "Preferences", and match the values by element
 * name. WritePreferences changes a tree the caller holds and leaves saving to the caller, while
 * LoadPreferences opens the file itself. Reading assigns a field only when its text parses, so the
 * values passed in act as the defaults.
 */
#include "Quarnel/Saving/Player.h"

#include "Quarnel/Core/StringUtils.h"
#include "Quarnel/Saving/NumberFormat.h"

#include <memory>
#include <sstream>

namespace Quarnel {

// These names are matched on reading as well as written, so after a rename the value in existing
// files is ignored.
const char* const kPreferencesElementName = "Preferences";
const char* const kMusicVolumeElementName = "MusicVolume";
const char* const kSoundVolumeElementName = "SoundVolume";
const char* const kFullscreenElementName = "Fullscreen";
const char* const kCustomCursorElementName = "CustomCursor";

namespace {

// The text of the named preference; false for any other name.
bool PreferenceText(const PlayerPreferences& preferences, const std::string& name, std::string& text)
{
    // For an unknown name text stays untouched and the caller leaves that element alone.
    if (name == kMusicVolumeElementName)
        text = VolumeToString(preferences.musicVolume);
    else if (name == kSoundVolumeElementName)
        text = VolumeToString(preferences.soundVolume);
    else if (name == kFullscreenElementName)
        text = BoolToString(preferences.fullscreen);
    else if (name == kCustomCursorElementName)
        text = BoolToString(preferences.customCursor);
    else
        return false;
    return true;
}

// A text that does not start with a number leaves the volume as it was.
void ReadVolume(const std::string& text, float& volume)
{
    // The probe only decides whether a number is there; StringToFloat does the conversion. An
    // empty text or "loud" fails the probe and the old volume stays.
    std::istringstream in(text);
    double probe;
    if (in >> probe)
        volume = StringToFloat(text);
}

} // namespace

// Never has to be passed, since the default would make the game state write stateFilePath on
// destruction. The preferences keep their defaults until LoadPreferences is called.
SPlayer::SPlayer(const std::string& playerName, const std::string& stateFilePath)
    : name(playerName), gameState(stateFilePath, CGameState::EWriteBack::Never)
{
}

std::string VolumeToString(float value)
{
    // Six digits hide the widening: 0.1f becomes 0.10000000149 as a double and is written as
    // "0.1".
    return FormatGeneral(static_cast<double>(value));
}

std::string BoolToString(bool value)
{
    return value ? "1" : "0";
}

bool ParseBool(const std::string& text, bool& value)
{
    if (text == "true") {
        value = true;
        return true;
    }
    if (text == "false") {
        value = false;
        return true;
    }
    // Leading spaces are skipped, so " 1" gives true; "2", "True" and an empty text are refused.
    std::istringstream in(text);
    int number;
    if (!(in >> number) || (number != 0 && number != 1))
        return false;
    value = number == 1;
    return true;
}

bool StringToBool(const std::string& text)
{
    bool value = false;
    // The result can be ignored: on a refused text value keeps the false set above.
    ParseBool(text, value);
    return value;
}

void WritePreferences(const PlayerPreferences& preferences, XMLDocument::XMLElement& root)
{
    bool found = false;
    for (const auto& data : root.GetChildren()) {
        if (data->GetName() != kDataElementName)
            continue;
        for (const auto& element : data->GetChildren()) {
            if (element->GetName() != kPreferencesElementName)
                continue;
            // One "Preferences" under any "Data" is enough to prevent the appending below. Only
            // children already present get new text.
            found = true;
            for (const auto& child : element->GetChildren()) {
                std::string text;
                if (PreferenceText(preferences, child->GetName(), text))
                    child->SetText(text);
            }
        }
    }
    if (found)
        return;
    const char* const order[] = {kMusicVolumeElementName, kSoundVolumeElementName, kFullscreenElementName,
                                 kCustomCursorElementName};
    for (const auto& data : root.GetChildren()) {
        if (data->GetName() != kDataElementName)
            continue;
        // Built anew for each "Data", because AddChild keeps the pointer and a single element
        // would be shared between the parents. A root without "Data" gets nothing.
        auto element = std::make_shared<XMLDocument::XMLElement>(kPreferencesElementName);
        for (const char* name : order) {
            auto child = std::make_shared<XMLDocument::XMLElement>(name);
            std::string text;
            PreferenceText(preferences, name, text);
            child->SetText(text);
            element->AddChild(child);
        }
        data->AddChild(element);
    }
}

void LoadPreferences(PlayerPreferences& preferences, const std::string& path)
{
    XMLDocument document(kPreferencesElementName);
    if (!document.Load(path))
        return;
    // A later "Data" overrides an earlier one: music volumes 0.2 and then 0.7 end as 0.7.
    for (const auto& data : document.GetRootElement()->GetChildren()) {
        if (data->GetName() != kDataElementName)
            continue;
        for (const auto& element : data->GetChildren()) {
            if (element->GetName() != kPreferencesElementName)
                continue;
            for (const auto& child : element->GetChildren()) {
                const std::string& name = child->GetName();
                const std::string& text = child->GetText();
                if (name == kMusicVolumeElementName)
                    ReadVolume(text, preferences.musicVolume);
                else if (name == kSoundVolumeElementName)
                    ReadVolume(text, preferences.soundVolume);
                else if (name == kFullscreenElementName)
                    ParseBool(text, preferences.fullscreen);
                else if (name == kCustomCursorElementName)
                    ParseBool(text, preferences.customCursor);
            }
            break; // the first "Preferences" of each "Data"
        }
    }
}

} // namespace Quarnel
