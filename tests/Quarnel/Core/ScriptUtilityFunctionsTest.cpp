// Splitting a text after sentence ends.
#include "Quarnel/Core/ScriptUtilityFunctions.h"

#include <gtest/gtest.h>

namespace {

using Quarnel::SplitAfterDelimiters;
typedef std::vector<std::string> Pieces;

TEST(SplitAfterDelimitersTest, CutsAfterTheEarliestThenLongestDelimiter)
{
    struct SCase
    {
        const char* name;
        std::string text;
        Pieces delimiters;
        Pieces pieces;
    } const cases[] = {
        {"trimmed, blanks after the last end stay with the rest",
         "  One. Two! Three  ",
         {". ", "!"},
         {"One. ", "Two!", " Three"}},
        {"longer delimiter wins at the same place", "A. B.", {".", ". "}, {"A. ", "B."}},
        {"earliest wins over longer", "A! B. C", {". ", "!"}, {"A!", " B. ", "C"}},
        {"ellipsis taken whole", "Wait... Go.", {".", "!", "?", "..."}, {"Wait...", " Go."}},
        {"no delimiter in the text", "no end", {"."}, {"no end"}},
        {"ends on a delimiter: nothing after it", "End.", {"."}, {"End."}},
        {"no delimiters at all", "A. B.", {}, {}},
        {"empty text", "", {"."}, {}},
        {"blank text", "   ", {"."}, {}},
        {"an empty delimiter is ignored", "A. B", {"", "."}, {"A.", " B"}},
        {"only empty delimiters", "A. B", {"", ""}, {"A. B"}},
        {"tabs and newlines trimmed", "\t\nHi?\n", {"?"}, {"Hi?"}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(SplitAfterDelimiters(c.text, c.delimiters), c.pieces) << c.name;
}

} // namespace
