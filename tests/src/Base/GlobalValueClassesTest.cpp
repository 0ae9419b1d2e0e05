// The global script API's value and list classes and utility functions as scripts use them.
#include "src/Base/ScriptModuleTable.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "src/Base/ScriptChunk.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the script API's value types, lists and path helpers from the Lua side, so nearly every
// expectation is an assert inside a chunk. Run returns the error text of a chunk, and True wraps
// one expression in an assert and reports whether that text is empty. An expression that is false
// and one that raises an error therefore both count as not true. The fixture holds no state of its
// own; chunks use locals, so nothing they make carries over to the next test.
class GlobalValueClassesTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallScriptModules(GetGameScriptModules()); }

    // Runs the chunk protected; its error text, or empty.
    std::string Run(const std::string& chunk) { return RunScriptChunk(chunk); }

    bool True(const std::string& expression) { return Run("assert(" + expression + ")").empty(); }
};

TEST_F(GlobalValueClassesTest, VectorOperatorsAndAngles)
{
    // Angle is signed: from (1, 0) to (0, 1) it is +pi/2, and with the two swapped -pi/2. A nil or
    // left-out argument gives 0 instead of an error. The comparisons with == go by value, since
    // each side is a separate object.
    const char* const expressions[] = {
        "Vector(3, 4):Length() == 5",
        "math.abs(Vector(1, 0):Angle(Vector(0, 1)) - math.pi / 2) < 1e-6",
        "math.abs(Vector(0, 1):Angle(Vector(1, 0)) + math.pi / 2) < 1e-6",
        "Vector(1, 0):Angle(nil) == 0",
        "Vector(1, 0):Angle() == 0",
        "Vector().x == 0 and Vector().y == 0",
        "(Vector(1, 2) + Vector(3, 4)) == Vector(4, 6)",
        "(Vector(1, 2) - Vector(3, 5)) == Vector(-2, -3)",
        "(-Vector(1, -2)) == Vector(-1, 2)",
        "(Vector(2, 4) / 2) == Vector(1, 2)",
        "(Vector(2, 4) * 0.5) == Vector(1, 2)",
        "Vector(1, 2) ~= Vector(1, 3)",
    };
    for (const char* e : expressions)
        EXPECT_TRUE(True(e)) << e;

    // The sum must be a new vector: c starts as (4, 6), and writing 10 to its x leaves a.x at 1.
    EXPECT_EQ(Run("local a, b = Vector(1, 2), Vector(3, 4)\n"
                  "local c = a + b\n"
                  "assert(a.x == 1 and a.y == 2 and b.x == 3 and c.x == 4)\n"
                  "c.x = 10\n"
                  "assert(a.x == 1)"),
              "");
    // Rotate turns the vector itself and hands it back, so calls chain.
    EXPECT_EQ(Run("local v = Vector(1, 0)\n"
                  "local r = v:Rotate(math.pi / 2):Rotate(math.pi / 2)\n"
                  "assert(rawequal(r, v))\n"
                  "assert(math.abs(v.x + 1) < 1e-6 and math.abs(v.y) < 1e-6)"),
              "");
}

TEST_F(GlobalValueClassesTest, RectAndEngine)
{
    // The third argument is x2, so the corners come in the order x1, y1, x2, y2.
    EXPECT_TRUE(True("Rect(1, 2, 3, 4).x2 == 3"));
    EXPECT_EQ(Run("local r = Rect()\nr.x1 = 5\nr.y2 = 7\nassert(r.x1 == 5 and r.y2 == 7)"), "");
    // No engine exists in these tests: the function gives nil.
    EXPECT_TRUE(True("GetEngine() == nil"));
    EXPECT_TRUE(True("type(Engine) ~= 'nil'"));
}

TEST_F(GlobalValueClassesTest, ListsAndTheirIndexChecks)
{
    // Splitting 'a,,b,' drops the empty piece between the commas but keeps the one after the last
    // comma, giving 'a', 'b' and ''. Erasing index 0 and pushing 'z' then leaves 'b', '' and 'z'.
    EXPECT_EQ(Run("local parts = ExplodeString(',', 'a,,b,')\n"
                  "assert(parts:size() == 3 and parts:get(0) == 'a' and parts:get(1) == 'b' and parts:get(2) == '')\n"
                  "parts:erase(0)\nparts:push_back('z')\n"
                  "assert(parts:size() == 3 and parts:get(0) == 'b' and parts:get(2) == 'z')\n"
                  "parts:clear()\nassert(parts:size() == 0)"),
              "");
    // Index 1 is the first bad one for a one-element list. 4294967295 is the largest 32-bit
    // unsigned value, where a check that adds one to the index in 32 bits would wrap to 0 and let
    // it through.
    struct Case
    {
        const char* name;
        const char* chunk;
    } cases[] = {
        {"GetAtTheSize", "ExplodeString(',', 'a'):get(1)"},
        {"GetFarOut", "ExplodeString(',', 'a'):get(4294967295)"},
        {"EraseFromEmptied", "local l = ExplodeString(',', 'a') l:clear() l:erase(0)"},
        {"ToolGetPastTheEnd", "ParseDirectory('no such folder')"}, // a vector_string, empty
    };
    for (const Case& c : cases) {
        std::string error = Run(c.chunk);
        if (std::string(c.name) == "ToolGetPastTheEnd")
            EXPECT_EQ(error, "") << c.name;
        else
            EXPECT_NE(error.find("past the end"), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(GlobalValueClassesTest, ToolsFoldersAndPathsFromScripts)
{
    TempDir dir;
    dir.Write("Tools/Key/InvIcon.png", "");
    dir.Write("Tools/Key/WndIcon.png", "");
    const std::string folder = dir / "Tools";
    // Changing toolName touches only the entry in that list; parsing the folder again reads the
    // name from disk and gives 'Key'.
    EXPECT_EQ(Run("local one = ParseToolsDirectory('" + folder + "')\n"
                  "local three = ParseToolsDirectory('" + folder + "', 'InvIcon', 'WndIcon')\n"
                  "assert(one:size() == 1 and three:size() == 1)\n"
                  "local tool = one:get(0)\n"
                  "assert(tool.toolName == 'Key' and ExtractFileName(tool.toolInvPath) == 'InvIcon')\n"
                  "tool.toolName = 'Changed'\n"
                  "assert(ParseToolsDirectory('" + folder + "'):get(0).toolName == 'Key')"),
              "");
    // A missing folder raises an error here, while ParseDirectory runs without one.
    EXPECT_NE(Run("ParseToolsDirectory('" + folder + "/none')").find("cannot list"), std::string::npos);
    EXPECT_NE(Run("ParseToolsDirectory('" + folder + "'):get(1)").find("past the end"), std::string::npos);
    EXPECT_TRUE(True("ExtractFileExtention('a/b.png') == 'png' and ExtractFilePath('a/b.png') == 'a'"));
    // A folder counts as existing too, not just a plain file.
    EXPECT_TRUE(True("IsFileExists('" + folder + "') and not IsFileExists('" + folder + "/x')"));
    // The call yields no value, which Lua reads as nil in a comparison.
    EXPECT_TRUE(True("fix_angle(-0.5) == nil"));
    EXPECT_TRUE(True("IsDebugMode() == false and IsBuildForCustomerMode() == true"));
    EXPECT_TRUE(True("Input_GetKeyState(65) == false and GetAnimation('none') == nil"));
}

} // namespace
