#pragma once
// The kit's settings file, with the semantics of the Windows private-profile calls that
// the kit's Ini_ operations were built on:
// - the file is read on every get and rewritten on every set; nothing is cached;
// - sections and keys match without regard to letter case; the first matching section,
//   and in it the first matching key, counts;
// - keys and values are trimmed of surrounding white space, and a value enclosed in a
//   matching pair of single or double quotes loses them;
// - lines without "=" and lines starting with ";" are no keys; CRLF and LF files read alike;
// - a set changes the value in place (keeping the key's spelling), adds a missing key at
//   the end of its section and a missing section at the end of the file, and keeps every
//   other line, comment and line-end style (CRLF for a new file);
// - GetInt and GetFloat read the leading number of a non-empty value like atoi and atof
//   (a non-number gives 0); a missing file, section or key, or an empty value, gives the default.
// Without a file name every get gives the default and every set does nothing.
// Main thread only. GetString returns a buffer owned by this object, valid until the next call.

#include <string>

class IniFile
{
public:
    // The full path of the file (the kit makes it absolute); empty for none.
    void SetFileName(const std::string& path) { m_fileName = path; }
    const std::string& GetFileName() const { return m_fileName; }

    void SetInt(const char* section, const char* name, int value);
    int GetInt(const char* section, const char* name, int def_val);
    // Written as printf's "%f" writes it ("0.500000"), whatever the locale.
    void SetFloat(const char* section, const char* name, float value);
    float GetFloat(const char* section, const char* name, float def_val);
    // A null value removes the key, a null name the whole section.
    void SetString(const char* section, const char* name, const char* value);
    char* GetString(const char* section, const char* name, const char* def_val);

private:
    // The value of the key, or false when the file, section or key is missing.
    bool Lookup(const char* section, const char* name, std::string* value) const;

    std::string m_fileName;
    std::string m_buffer;
};
