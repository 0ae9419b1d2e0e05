/*
 * Looks up texts by key in one of two stores: the kit's table for its own file format, or a plain
 * map for csv files. Load picks the store from the file extension, and SetString, HasString and
 * GetString then choose by whether m_kitTable is set. The built-in texts go in last and only where
 * a key is missing, so the file's wording wins.
 */
#include "Quarnel/Saving/StringTable.h"

#include "Quarnel/Core/Singleton.h"
#include "Quarnel/Saving/CSVData.h"

#include <cctype>

namespace {

struct BuiltInText
{
    const char* key;
    const char* text;
};

const BuiltInText kBuiltInTexts[] = {
    {"NO_SOUND_CARD", "Sound card not detected. The game will continue without audio."},
    {"WARNING", "Warning!"},
    {"FORCING_FULLSCREEN",
     "Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched to full "
     "screen."},
    {"CANNOT_SWITCH_WINDOWED",
     "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported."},
};

// The lower-cased text after the last "." of the file name (not of a folder).
std::string LowerExtension(const std::string& path)
{
    // "Data/Texts.CSV" gives "csv"; in "v1.2/texts" the dot lies before the separator, so the
    // result is empty.
    size_t dot = path.rfind('.');
    size_t separator = path.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

const char* const StringTable::kMissingMarker = "$ NO STRING $";

StringTable& StringTable::Instance()
{
    return *Quarnel::CSingleton<StringTable>::Instance();
}

void StringTable::Load(const std::string& path)
{
    m_texts.clear();
    // Must come before LoadCsv, whose SetString calls would otherwise go to the old kit table.
    m_kitTable.reset();
    if (LowerExtension(path) == "csv")
        LoadCsv(path);
    else
        m_kitTable = std::make_shared<hgeStringTable>(path.c_str());
    for (const BuiltInText& builtIn : kBuiltInTexts)
        if (!HasString(builtIn.key))
            SetString(builtIn.key, builtIn.text);
}

bool StringTable::LoadCsv(const std::string& path)
{
    CCSVData data;
    data.SetSeparator(';');
    data.SetQuote('"');
    bool loaded = data.Load(path);
    for (size_t row = 0; row < data.GetRowCount(); row++) {
        std::string key = data.GetCell(row, 0);
        // Skips blank lines and rows whose key starts with "#".
        if (key.empty() || key[0] == '#')
            continue;
        // A repeated key takes the later row's text. A row without a second cell stores an empty
        // text, which still counts as present.
        SetString(key, data.GetCell(row, 1));
    }
    return loaded;
}

void StringTable::SetString(const std::string& key, const std::string& text)
{
    if (m_kitTable)
        m_kitTable->AddString(key.c_str(), text.c_str());
    else
        m_texts[key] = text;
}

bool StringTable::HasString(const std::string& key) const
{
    if (m_kitTable)
        return m_kitTable->GetString(key.c_str()) != nullptr;
    return m_texts.count(key) != 0;
}

std::string StringTable::GetString(const std::string& key) const
{
    if (m_kitTable) {
        if (const char* text = m_kitTable->GetString(key.c_str()))
            return text;
    } else {
        auto found = m_texts.find(key);
        if (found != m_texts.end())
            return found->second;
    }
    // Reached on a miss in either store; key "EXIT" gives "$ NO STRING $EXIT".
    return kMissingMarker + key;
}
