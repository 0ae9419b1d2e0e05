#pragma once
// A temporary folder for one test, removed with everything in it when the object goes.

#include <string>

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of a name inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // Writes a file (creating its folders); returns its full path.
    std::string Write(const std::string& name, const std::string& content) const;
    static std::string Read(const std::string& path);

private:
    std::string m_path;
};
