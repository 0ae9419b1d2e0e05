#pragma once
// Writes that a crash cuts short: the write runs in a child process whose file writes (the
// atomic writer's steps) end the process where the test says.

#include "Quarnel/Core/AtomicFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs write in a child whose file writes go chunkSize bytes at a time and which dies (exit
// code 3) at the first step where die says so. Returns the child's exit code: 3 when it
// died, otherwise 0 when write returned true and 1 when false; -1 when it did not exit.
inline int ExitOfKilledWrite(const std::function<bool(Quarnel::EFileWriteStep, size_t)>& die, size_t chunkSize,
                             const std::function<bool()>& write)
{
    pid_t child = fork();
    if (child == 0) {
        Quarnel::SetFileWriteHookForTesting(
            [&](Quarnel::EFileWriteStep step, size_t written) {
                if (die(step, written))
                    _exit(3);
                return true;
            },
            chunkSize);
        _exit(write() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The same, dying at the stopAt-th step (0: when the temporary file is open).
inline int ExitOfWriteKilledAt(int stopAt, size_t chunkSize, const std::function<bool()>& write)
{
    int step = 0;
    return ExitOfKilledWrite([&](Quarnel::EFileWriteStep, size_t) { return step++ == stopAt; }, chunkSize, write);
}
