#pragma once
// Shared bits of the saving tests: a temporary folder with the game log pointed into it.

#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Saving/AtomicFile.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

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

// For a child process that models a crash: ends the process (exit status 3) at the n-th
// step of its file writes, counted from 0 over every write, the bytes going out in chunks.
inline void ExitAtFileWriteStep(int stopAt, size_t chunkSize)
{
    auto step = std::make_shared<int>(0);
    Quarnel::SetFileWriteHookForTesting(
        [step, stopAt](Quarnel::EFileWriteStep, size_t) {
            if ((*step)++ == stopAt)
                _exit(3);
            return true;
        },
        chunkSize);
}
