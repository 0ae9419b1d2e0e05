/*
 * Checks that CSingleton makes one object per type and destroys the objects at exit, the latest
 * first. Since that happens when a process ends, a forked child does the work and its destructors
 * append to a marker file, which the parent reads after waiting.
 */
#include "Quarnel/Core/Singleton.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string g_markerPath;
int g_constructed = 0;

void Mark(const char* text)
{
    if (FILE* file = std::fopen(g_markerPath.c_str(), "a")) {
        std::fputs(text, file);
        std::fclose(file);
    }
}

class First
{
public:
    First() { g_constructed++; }
    ~First() { Mark("first "); }
};

class Second
{
public:
    ~Second() { Mark("second "); }
};

TEST(SingletonTest, MadeOnceAndDestroyedAtExitInReverseOrder)
{
    TempDir dir;
    // Set before the fork, so the child inherits the path.
    g_markerPath = dir / "marker.txt";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child makes both singletons and leaves through exit, which runs the
        // exit-time functions.
        First* a = Quarnel::CSingleton<First>::Instance();
        bool same = Quarnel::CSingleton<First>::Instance() == a && g_constructed == 1;
        Quarnel::CSingleton<Second>::Instance();
        Mark(same ? "made " : "twice ");
        // exit does not unwind the stack, so the child's copy of dir is not destroyed and the
        // folder stays for the parent to read.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(TempDir::Read(g_markerPath), "made second first ");
}

} // namespace
