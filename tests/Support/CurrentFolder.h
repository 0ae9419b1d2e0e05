#pragma once
// Makes a folder the current one for the life of the object and goes back afterwards:
// the game reads its data and settings from the current folder.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const std::string& folder)
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            m_old = cwd;
        EXPECT_FALSE(m_old.empty());
        EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
    }
    ~ScopedCurrentFolder() { EXPECT_EQ(chdir(m_old.c_str()), 0); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::string m_old;
};
