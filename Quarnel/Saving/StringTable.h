#pragma once
// The localised texts, by key. Loaded once at start-up from a file in the kit's
// string-table format, or, when the file's extension is "csv" (any case), from a
// semicolon-separated table (key; text). Four built-in texts are added when the file lacks
// them. A missing key reads as "$ NO STRING $" followed by the key. One instance
// (Instance); main thread only.

#include "Kit/hgeStringTable.h"

#include <map>
#include <memory>
#include <string>

class StringTable
{
public:
    static StringTable& Instance();

    // Replaces the whole table by the file's content plus the built-in texts.
    void Load(const std::string& path);
    // Adds the rows of a "csv" file; false when it cannot be opened.
    bool LoadCsv(const std::string& path);

    void SetString(const std::string& key, const std::string& text);
    bool HasString(const std::string& key) const;
    std::string GetString(const std::string& key) const;

    static const char* const kMissingMarker;

protected:
    StringTable() = default;

private:
    std::map<std::string, std::string> m_texts;
    // When set, the only storage; m_texts is then unused.
    std::shared_ptr<hgeStringTable> m_kitTable;
};
