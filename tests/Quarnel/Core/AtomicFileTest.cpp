// Telling the temporary files that killed writers left from everything else.
#include "Quarnel/Core/AtomicFile.h"

#include "Support/EndedProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {


TEST(AtomicFileTest, StrayTemporariesNameTheirTarget)
{
    const std::string dead = EndedProcessId();
    const std::string self = std::to_string(getpid());
    const std::string parent = std::to_string(getppid());
    struct
    {
        std::string name;
        std::string target; // empty: not a stray temporary
    } const cases[] = {
        {"users.xml.tmp." + dead + ".0", "users.xml"},
        {"a.tmp.b_state.xml.tmp." + dead + ".12", "a.tmp.b_state.xml"},
        {"x.tmp.1.tmp." + dead + ".3", "x.tmp.1"},
        {"users.xml.tmp." + self + ".0", ""},   // this process may be writing it
        {"users.xml.tmp." + parent + ".0", ""}, // so may a running one
        {"users.xml.tmp." + dead, ""},
        {"users.xml.tmp." + dead + ".", ""},
        {"users.xml.tmp." + dead + ".1x", ""},
        {"users.xml.tmp.x.1", ""},
        {"users.xml.tmp.0.1", ""},
        {".tmp." + dead + ".1", ""},
        {"users.xml", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quarnel::TargetOfStrayTemporary(c.name), c.target) << c.name;
}

} // namespace
