/*
 * Keeps string values under named keys in one text file; the file's path is the only state held in
 * memory. Each read parses the whole file again, so it sees what the last write left, and a file
 * that cannot be opened parses as no sections. CreateKey and WriteString both go through Update,
 * which parses the file, changes the sections in memory and writes the full text back. Keys and
 * value names match without regard to ASCII case.
 */
#include "Platform/RegistryStore.h"

#include "Platform/FileReplace.h"
#include "Platform/PathResolver.h"
#include "Platform/XdgFolders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace Platform {

namespace {

// One key's block; the values stay in file order, so a rewrite does not shuffle them.
struct SSection
{
    std::string key;
    std::vector<std::pair<std::string, std::string>> values;
};

// Line breaks would end a value early: values are kept on one line with "\n" and "\\".
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Doubling the backslash lets Unescape tell it from an escape: C:\new is stored as
        // C:\\new, and undoubled it would come back with a line break in the middle.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing after it to decode and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

std::vector<SSection> ReadSections(const std::string& path)
{
    std::vector<SSection> sections;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Tested before the search for "=", so a key path that contains "=" still reads as a
        // header.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        // Only the first "=" splits the line: "a=b=c" gives the name "a" and the value "b=c".
        // Lines without one, or ahead of the first header, are skipped.
        size_t equals = line.find('=');
        if (sections.empty() || equals == std::string::npos)
            continue;
        sections.back().values.push_back({Unescape(line.substr(0, equals)), Unescape(line.substr(equals + 1))});
    }
    return sections;
}

// The result points into the vector, so adding a section can leave it dangling. Null when no key
// matches.
SSection* FindSection(std::vector<SSection>& sections, const std::string& key)
{
    for (SSection& section : sections)
        if (PathResolver::EqualNoCase(section.key, key))
            return &section;
    return nullptr;
}

} // namespace

RegistryStore& RegistryStore::Instance()
{
    static RegistryStore store;
    return store;
}

void RegistryStore::SetProduct(const std::string& maker, const std::string& product)
{
    Instance().SetPath(DefaultPath(maker, product));
}

std::string RegistryStore::DefaultPath(const std::string& maker, const std::string& product)
{
    std::string config;
    if (const char* value = std::getenv("XDG_CONFIG_HOME"))
        config = value;
    if (config.empty() || config[0] != '/') {
        const char* home = std::getenv("HOME");
        // The empty path returned here makes Update refuse to write.
        if (!home || !*home)
            return std::string();
        config = std::string(home) + "/.config";
    }
    return config + "/" + maker + "/" + product + "/registry.ini";
}

bool RegistryStore::HasKey(const std::string& key) const
{
    std::vector<SSection> sections = ReadSections(m_path);
    return FindSection(sections, key) != nullptr;
}

bool RegistryStore::ReadString(const std::string& key, const std::string& name, std::string* value) const
{
    std::vector<SSection> sections = ReadSections(m_path);
    SSection* section = FindSection(sections, key);
    if (!section)
        return false;
    for (const auto& entry : section->values)
        if (PathResolver::EqualNoCase(entry.first, name)) {
            *value = entry.second;
            return true;
        }
    return false;
}

bool RegistryStore::CreateKey(const std::string& key)
{
    return Update(key, nullptr, std::string());
}

bool RegistryStore::WriteString(const std::string& key, const std::string& name, const std::string& value)
{
    return Update(key, &name, value);
}

bool RegistryStore::Update(const std::string& key, const std::string* name, const std::string& value)
{
    // Keys are written unescaped, so a bracket or line break in one would upset the header line.
    if (m_path.empty() || key.find_first_of("[]\r\n") != std::string::npos)
        return false;
    std::vector<SSection> sections = ReadSections(m_path);
    SSection* section = FindSection(sections, key);
    if (!section) {
        sections.push_back({key, {}});
        // Taken after the push, which may have moved the sections.
        section = &sections.back();
    } else if (!name) {
        // The key exists and there is no value to set, so the file is left untouched.
        return true;
    }
    if (name) {
        bool found = false;
        for (auto& entry : section->values)
            if (PathResolver::EqualNoCase(entry.first, *name)) {
                // The stored spelling of the name stays; only the value changes.
                entry.second = value;
                found = true;
            }
        if (!found)
            section->values.push_back({*name, value});
    }
    std::string text;
    for (const SSection& s : sections) {
        text += "[" + s.key + "]\n";
        for (const auto& entry : s.values) {
            // "=" ends the name: a name holding one cannot be kept.
            if (entry.first.find('=') != std::string::npos)
                continue;
            text += Escape(entry.first) + "=" + Escape(entry.second) + "\n";
        }
    }
    // The folders must exist before the file can be written into them.
    const size_t slash = m_path.rfind('/');
    if (slash != std::string::npos && !CreateFolderPath(m_path.substr(0, slash)))
        return false;
    return WriteFileReplacing(m_path, text);
}

} // namespace Platform
