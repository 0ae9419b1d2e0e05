#pragma once
// Shared bits of the saving tests: a temporary folder with the game log pointed into it.

#include "Quarnel/Core/GameLog.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

class SavingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_logPath = m_dir / "Log.html";
        CGameLog::Instance().SetPath(m_logPath);
        CGameLog::Instance().WriteSessionHeader();
    }

    std::string LogText() const { return TempDir::Read(m_logPath); }

    TempDir m_dir;
    std::string m_logPath;
};

inline std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
