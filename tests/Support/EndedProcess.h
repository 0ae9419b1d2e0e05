#pragma once
// The id of a process that has ended, for files named after a process that is gone.

#include <string>
#include <sys/wait.h>
#include <unistd.h>

inline std::string EndedProcessId()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return std::to_string(child);
}
