/*
 * Checks that console output is held while no console is attached, handed over in order on Attach,
 * and held again after Detach. A request to show the console is held in the same way, and script
 * errors take this path through the shared instance.
 */
#include "Quarnel/Core/Script/ConsoleSink.h"

#include "ScriptTestFixture.h"

namespace {

TEST(ConsoleSinkTest, KeepsLinesUntilAConsoleAttaches)
{
    ConsoleSink sink;
    sink.ConsolePrint("first");
    sink.ShowConsole();
    sink.ConsolePrint("second");
    RecordingConsole console;
    sink.Attach(&console);
    EXPECT_EQ(console.lines, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(console.shows, 1);
    EXPECT_TRUE(sink.KeptLines().empty());
    sink.ConsolePrint("third");
    EXPECT_EQ(console.lines.back(), "third");
    sink.Detach();
    sink.ConsolePrint("fourth");
    EXPECT_EQ(console.lines.size(), 3u);
    EXPECT_EQ(sink.KeptLines().size(), 1u);
}

TEST(ConsoleSinkTest, KeepsOnlyTheLatestLines)
{
    ConsoleSink sink;
    for (size_t i = 0; i < ConsoleSink::kMaxKeptLines + 5; ++i)
        sink.ConsolePrint("line " + std::to_string(i));
    ASSERT_EQ(sink.KeptLines().size(), ConsoleSink::kMaxKeptLines);
    EXPECT_EQ(sink.KeptLines().front(), "line 5");
}

class ScriptConsoleTest : public ScriptTest
{
};

TEST_F(ScriptConsoleTest, ScriptErrorsWaitForTheConsole)
{
    ConsoleSink::Instance().Detach();
    ConsoleSink::Instance().ClearKept();
    Host().CallFunction("NotThere");
    EXPECT_EQ(ConsoleSink::Instance().KeptLines().size(), 1u);
    EXPECT_TRUE(ConsoleSink::Instance().IsShowRequested());
    RecordingConsole late;
    ConsoleSink::Instance().Attach(&late);
    EXPECT_EQ(late.lines.size(), 1u);
    EXPECT_EQ(late.shows, 1);
    // The shared instance outlives the local console, so it must let go of it here.
    ConsoleSink::Instance().Detach();
}

} // namespace
