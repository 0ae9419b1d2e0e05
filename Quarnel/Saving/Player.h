#pragma once
// One player profile: its name, its game state and its preferences, and the "Preferences"
// element of a player's state file with the text forms of its values. The profile code
// creates the records and keeps them until the game ends. Main thread only.

#include "Quarnel/Core/Script/HandleClass.h"
#include "Quarnel/Saving/GameState.h"
#include "Quarnel/Saving/XMLDocument.h"

#include <string>

namespace Quarnel {

extern const char* const kPreferencesElementName;
extern const char* const kMusicVolumeElementName;
extern const char* const kSoundVolumeElementName;
extern const char* const kFullscreenElementName;
extern const char* const kCustomCursorElementName;

struct PlayerPreferences
{
    float musicVolume = 0.5f;
    float soundVolume = 0.5f;
    bool fullscreen = true;
    bool customCursor = true;
};

struct SPlayer
{
    // Loads the game state from stateFilePath; the record's game state never writes its
    // file by itself (the profile code saves it into the player's file).
    SPlayer(const std::string& playerName, const std::string& stateFilePath);

    std::string name;
    CGameState gameState;
    PlayerPreferences preferences;
};

// Puts the four values into the "Preferences" element of the root's "Data" children, or
// appends a new "Preferences" to every "Data" child when none has one.
void WritePreferences(const PlayerPreferences& preferences, XMLDocument::XMLElement& root);

// Reads the values from the file's "Data" elements in order; values missing from the file,
// unreadable ones, and everything when the file does not load, stay as they are.
void LoadPreferences(PlayerPreferences& preferences, const std::string& path);

// "1" or "0".
std::string BoolToString(bool value);
// "true" and "false" exactly, else an integer 0 or 1; any other text gives false.
bool StringToBool(const std::string& text);
// As StringToBool; false (and value unchanged) for any other text.
bool ParseBool(const std::string& text, bool& value);

// A preference volume as written: the float widened to double in the general six-digit form.
std::string VolumeToString(float value);

} // namespace Quarnel

// Players belong to the game manager: scripts hold them through handles.
template <> struct Quarnel::ScriptSupport::IsHandleClass<Quarnel::SPlayer> : std::true_type
{
};
