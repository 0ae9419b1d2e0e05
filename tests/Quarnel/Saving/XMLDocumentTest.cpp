/*
 * Checks XMLDocument and its elements against real files in a temporary folder: the exact text a
 * save writes, what a load keeps, and what stays on disk or in memory when either fails. Trees
 * come from Make or TreeGenerator, are copied onto a document's root and saved, then compared as
 * bytes on disk or as GetString("") after a reload. Tables of rows feed the shape, load-failure
 * and depth tests. The atomic-save tests share a fixture with an old file on disk and a new tree
 * in memory, and stop or refuse the write through a hook that lives outside the document.
 */
#include "Quarnel/Saving/XMLDocument.h"

#include "Quarnel/Core/StringUtils.h"
#include "Quarnel/Core/AtomicFile.h"
#include "SavingTestSupport.h"
#include "Support/CurrentFolder.h"
#include "Support/KilledWrite.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using Quarnel::XMLDocument;
using Element = XMLDocument::XMLElement;
using ElementPtr = std::shared_ptr<Element>;

namespace {

// SetText runs even for the default empty text, so an element with empty text has to serialize
// like one without any: Make("Empty") gives <Empty/>.
ElementPtr Make(const std::string& name, const std::string& text = std::string())
{
    auto element = std::make_shared<Element>(name);
    element->SetText(text);
    return element;
}

// The row holds a builder instead of a finished tree because elements are shared and mutable: each
// test gets a fresh tree that no other test has touched.
struct ShapeCase
{
    const char* name;
    std::function<ElementPtr()> build;
    const char* expected; // GetString("") with LF line ends
};

// Children are indented four spaces per level. Without text, the closing tag stands on its own
// line at the element's own level. With text and children, the first child's indentation follows
// the text directly and the closing tag gets no indentation: in the last row A is at level 2, so
// eight spaces follow "t", while </M> starts at column 0 although M is at level 1.
const ShapeCase kShapes[] = {
    {"EmptyElement", [] { return Make("Empty"); }, "<Empty/>"},
    {"AttributesInOrderDuplicatesKept",
     [] {
         auto e = Make("A");
         e->AddAttribute("z", "1");
         e->AddAttribute("a", "2");
         // AddAttribute appends without looking for an earlier z, so both stay. This tree is saved
         // but never reloaded, since an XML parser refuses a repeated attribute name.
         e->AddAttribute("z", "3");
         return e;
     },
     "<A z=\"1\" a=\"2\" z=\"3\"/>"},
    {"TextOnOneLine",
     [] {
         auto e = Make("Name", "some text");
         e->AddAttribute("k", "v");
         return e;
     },
     "<Name k=\"v\">some text</Name>"},
    {"TwoChildren",
     [] {
         auto r = Make("Root");
         r->AddChild(Make("First"));
         r->AddChild(Make("Second", "2"));
         return r;
     },
     "<Root>\n    <First/>\n    <Second>2</Second>\n</Root>"},
    {"NestingFiveLines",
     [] {
         auto r = Make("Root");
         auto child = Make("Child");
         auto inner = Make("Inner");
         inner->AddAttribute("x", "1");
         child->AddChild(inner);
         r->AddChild(child);
         return r;
     },
     "<Root>\n    <Child>\n        <Inner x=\"1\"/>\n    </Child>\n</Root>"},
    {"TextAndChildren",
     [] {
         auto r = Make("R", "text");
         r->AddChild(Make("A"));
         r->AddChild(Make("B"));
         return r;
     },
     "<R>text    <A/>\n    <B/>\n</R>"},
    {"TextAndChildrenNested",
     [] {
         auto r = Make("R");
         auto mixed = Make("M", "t");
         mixed->AddChild(Make("A"));
         r->AddChild(mixed);
         return r;
     },
     "<R>\n    <M>t        <A/>\n</M>\n</R>"},
};

// SavingTest::SetUp still runs before each row, so the game log already points into the temporary
// folder when the document is saved.
class XMLShapeTest : public SavingTest, public ::testing::WithParamInterface<ShapeCase>
{
};

} // namespace

// The in-memory text has LF line ends and the file has CRLF, so one expected string serves both,
// with WithCrLf applied for the file.
TEST_P(XMLShapeTest, SerializesInMemoryAndOnDiskByteForByte)
{
    const ShapeCase& shape = GetParam();
    ElementPtr root = shape.build();
    EXPECT_EQ(root->GetString(""), shape.expected);

    // An indentation goes in front of every line but the text-and-children closing tags.
    std::string indented = root->GetString("\t");
    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // test: any other result is npos.
    EXPECT_EQ(indented.rfind("\t<", 0), 0u);

    XMLDocument document("Unused");
    // A document comes with its own root, so the built tree is transferred piece by piece: name,
    // attributes in order, text, then children.
    document.GetRootElement()->SetName(root->GetName());
    for (const auto& a : root->GetAttributes())
        document.GetRootElement()->AddAttribute(a->GetName(), a->GetValue());
    document.GetRootElement()->SetText(root->GetText());
    // The children are shared, not cloned: the same objects now hang under both root and the
    // document's root.
    for (const auto& c : root->GetChildren())
        document.GetRootElement()->AddChild(c);
    std::string path = m_dir / "shape.xml";
    ASSERT_TRUE(document.Save(path));
    // The comparison is exact, so it also shows that the file has no XML declaration, no byte
    // order mark and no line end after the last tag.
    EXPECT_EQ(TempDir::Read(path), WithCrLf(shape.expected));
    // Saving must leave the tree alone: neither the CRLF line ends nor any escaping may find their
    // way back into memory.
    EXPECT_EQ(document.GetRootElement()->GetString(""), shape.expected);
}

// GoogleTest appends the row's name to the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, XMLShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(XMLElementTest, LookupsAndOwnership)
{
    Element e("E");
    EXPECT_EQ(e.FindAttribute("a"), nullptr);
    EXPECT_EQ(e.GetAttribute("a"), nullptr);
    EXPECT_FALSE(e.HasAttribute("a"));
    e.AddAttribute("a", "first");
    // AppendAttribute takes a ready attribute and, like AddAttribute, accepts a name that is
    // already there.
    e.AppendAttribute(std::make_shared<XMLDocument::XMLAttribute>("a", "second"));
    // With a repeated name the lookup returns the one added first; the second is reachable only
    // through GetAttributes.
    EXPECT_EQ(e.FindAttribute("a")->GetValue(), "first");
    EXPECT_EQ(e.GetAttribute("A"), nullptr); // names are case-sensitive
    EXPECT_EQ(e.GetAttributes().size(), 2u);
    EXPECT_EQ(e.GetAttributes()[1]->GetString(), "a=\"second\"");

    // The element takes over the raw pointer, so nothing here deletes it. AddChild shares
    // ownership instead, as the pointer comparison below shows.
    e.AddElement(new Element("Owned"));
    ElementPtr shared = Make("Shared");
    e.AddChild(shared);
    ASSERT_EQ(e.GetElements().size(), 2u);
    EXPECT_EQ(e.GetElements()[0]->GetName(), "Owned");
    // Index 1 follows the element from AddElement: both ways of adding fill one list in call
    // order, and GetElements and GetChildren both show it.
    EXPECT_EQ(e.GetChildren()[1], shared);
}

// Escaping belongs to the file format only: GetString gives the raw characters, Save writes the
// entities, and Load turns them back.
TEST_F(SavingTest, EscapesOnDiskAndKeepsTheTreeUnescaped)
{
    XMLDocument document("Root");
    auto item = Make("Item", "a & b < c > \"d\" 'e'");
    // Carriage return, line feed and tab are included because an XML parser turns them into spaces
    // when they stand raw in an attribute value. They survive a reload only as character
    // references.
    const std::string value = "x&y<z>\"q\" 'a'\r\n\tend  ";
    item->AddAttribute("V", value);
    document.GetRootElement()->AddChild(item);

    const std::string plain = "<Root>\n    <Item V=\"" + value + "\">a & b < c > \"d\" 'e'</Item>\n</Root>";
    EXPECT_EQ(document.GetRootElement()->GetString(""), plain);

    std::string path = m_dir / "escaped.xml";
    ASSERT_TRUE(document.Save(path));
    // The value's own line end becomes &#13;&#10; while the line ends between elements are plain
    // CRLF. Quotes are escaped in the attribute but not in the text, and > and ' are left as they
    // are in both.
    EXPECT_EQ(TempDir::Read(path), "<Root>\r\n    <Item V=\"x&amp;y&lt;z>&quot;q&quot; 'a'&#13;&#10;&#9;end  \">"
                                   "a &amp; b &lt; c > \"d\" 'e'</Item>\r\n</Root>");

    // The different root name makes sure that a match below comes from the file.
    XMLDocument reloaded("Other");
    ASSERT_TRUE(reloaded.Load(path));
    EXPECT_EQ(reloaded.GetRootElement()->GetString(""), plain);
    EXPECT_EQ(reloaded.GetRootElement()->GetChildren()[0]->FindAttribute("V")->GetValue(), value);
}

namespace {

// Load can return false for two kinds of reason: the parser reports an error, or the file parses
// but holds no element. In the second case the error id stays 0, so callers must go by the return
// value.
struct LoadFailureCase
{
    const char* name;
    const char* content; // null: no file
    bool errorIsNonZero;
};

// The content is a C string, so a row cannot hold a NUL byte: the text ends at the first one. The
// cut-character rows stop inside a character at four different places, because each place is
// scanned in its own way; the one inside a comment is expected to end with error id 0.
const LoadFailureCase kLoadFailures[] = {
    {"Missing", nullptr, true},
    {"Malformed", "<Root><Open></Root>", true},
    {"Empty", "", true},
    {"CommentOnly", "<!-- nothing here -->\n", false},
    {"DeclarationOnly", "<?xml version=\"1.0\"?>\n", false},
    // A multi-byte character cut off by the end of the file must not be read past it.
    {"CutCharacterInAttribute", "<?xmlc>\n<r a=\"\xe5\xe5\xe5\xe5\xe5\xe5\xe5&<&quot;<sg\xe5", true},
    {"CutCharacterInText", "<r>abc\xf0\x9f", true},
    {"CutCharacterInName", "<r\xe5", true},
    {"CutCharacterInComment", "<!--\xf4", false},
};

class XMLLoadFailureTest : public SavingTest, public ::testing::WithParamInterface<LoadFailureCase>
{
};

} // namespace

// A successful load comes first, so the tree to be kept is one read from a file and the error id
// is known to be 0 before the failing load.
TEST_P(XMLLoadFailureTest, KeepsThePreviousTree)
{
    std::string good = m_dir.Write("good.xml", "<Loaded a=\"1\">\r\n    <Child/>\r\n</Loaded>");
    XMLDocument document("Initial");
    ASSERT_TRUE(document.Load(good));
    EXPECT_EQ(document.GetErrorId(), 0);
    // Holding a shared pointer keeps the old root alive, so the comparison at the end cannot be
    // fooled by a new root allocated at the same address.
    std::shared_ptr<Element> before = document.GetRootElementShared();

    const LoadFailureCase& c = GetParam();
    // For the missing file only the path is formed and nothing is written.
    std::string path = c.content ? m_dir.Write("bad.xml", c.content) : m_dir / "absent.xml";
    EXPECT_FALSE(document.Load(path));
    if (c.content == nullptr) {
        // Only the missing file has a fixed id; the parser's errors are checked just for being
        // non-zero.
        EXPECT_EQ(document.GetErrorId(), 2);
    } else if (c.errorIsNonZero) {
        EXPECT_NE(document.GetErrorId(), 0);
    } else {
        EXPECT_EQ(document.GetErrorId(), 0);
    }
    // The same root object must still be in place, and the next check shows that the failed load
    // did not alter it in place either.
    EXPECT_EQ(document.GetRootElementShared(), before);
    EXPECT_EQ(document.GetRootElement()->GetString(""), "<Loaded a=\"1\">\n    <Child/>\n</Loaded>");
}

INSTANTIATE_TEST_SUITE_P(Failures, XMLLoadFailureTest, ::testing::ValuesIn(kLoadFailures),
                         [](const ::testing::TestParamInfo<LoadFailureCase>& info) { return info.param.name; });

// An element's text is what stands before its first child, with runs of white space made into
// single spaces and the ends trimmed: "  lead   text\n  here " becomes "lead text here". The word
// "tail" after First and both comments are dropped.
TEST_F(SavingTest, LoadKeepsOnlyTheLeadingTextAndTheElements)
{
    std::string path = m_dir.Write("mixed.xml", "<?xml version=\"1.0\"?>\n<!-- head -->\n"
                                                "<File b=\"  two  spaces \" a=\"&lt;&amp;&#65;\">\n"
                                                "  lead   text\n  here <!-- c --><First/>tail<Second>x</Second>\n"
                                                "</File>\n");
    XMLDocument document("Document");
    ASSERT_TRUE(document.Load(path));
    Element* root = document.GetRootElement();
    EXPECT_EQ(root->GetName(), "File"); // the file's root name wins
    EXPECT_EQ(root->GetText(), "lead text here");
    ASSERT_EQ(root->GetAttributes().size(), 2u);
    // Unlike element text, attribute values keep their spaces, and the attributes keep the file's
    // order, b before a.
    EXPECT_EQ(root->GetAttributes()[0]->GetValue(), "  two  spaces ");
    EXPECT_EQ(root->GetAttributes()[1]->GetValue(), "<&A");
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[0]->GetName(), "First");
    EXPECT_EQ(root->GetChildren()[1]->GetText(), "x");
}

TEST_F(SavingTest, LoadReadsThroughThePathResolver)
{
    m_dir.Write("Data/Users.XML", "<Users/>");
    XMLDocument document("Root");
    // The request differs from the file on disk in letter case and uses backslashes, so on a
    // case-sensitive file system it succeeds only when both are resolved.
    ASSERT_TRUE(document.Load(m_dir.Path() + "\\data\\users.xml"));
    EXPECT_EQ(document.GetRootElement()->GetName(), "Users");
}

namespace {

// Trees that survive a reload unchanged: element texts are words with single spaces and no
// element has both text and children; attribute values may hold anything but NUL.
class TreeGenerator
{
public:
    // With the same standard library one seed gives the same tree, so the seed printed by a
    // failing check is enough to rebuild it.
    explicit TreeGenerator(unsigned seed) : m_random(seed) {}

    // The depth counts the levels still allowed below this element, so Build(3) gives at most four
    // levels. At depth 0 children are ruled out and recursion ends.
    ElementPtr Build(int depth)
    {
        auto e = std::make_shared<Element>(Name());
        // Distinct names: a parser rejects an element that repeats one.
        for (int i = Below(4); i > 0; i--)
            e->AddAttribute(Name() + std::to_string(i), Value());
        // Two times out of three an inner element gets one to four children. Otherwise it gets
        // text half of the time and stays empty the other half, but it never gets both.
        if (depth > 0 && Below(3) != 0) {
            for (int i = 1 + Below(4); i > 0; i--)
                e->AddChild(Build(depth - 1));
        } else if (Below(2) == 0) {
            std::string text;
            for (int i = 1 + Below(4); i > 0; i--)
                text += (text.empty() ? "" : " ") + Word();
            e->SetText(text);
        }
        return e;
    }

private:
    // Both bounds of the distribution are inclusive, hence n - 1: Below(4) gives 0 to 3. n must be
    // at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    std::string Pick(const std::string& alphabet, int minLength, int maxLength)
    {
        std::string s;
        // The length is drawn once, at the start of the loop. With limits 0 and 8, Below(9) gives
        // 0 to 8 characters; with 1 and 1, exactly one.
        for (int i = minLength + Below(maxLength - minLength + 1); i > 0; i--)
            s += alphabet[static_cast<size_t>(Below(static_cast<int>(alphabet.size())))];
        return s;
    }

    std::string Name()
    {
        // An XML name may not begin with a digit, a hyphen or a dot, so the first character comes
        // from a narrower set.
        return Pick("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_", 1, 1) + Pick("abcXYZ0189_-.", 0, 8);
    }
    // No white space and at least one character, so that Build's joining spaces remain the only
    // ones and stay single after a load. The last two bytes lie outside ASCII and have to come
    // back unchanged.
    std::string Word() { return Pick("abcXYZ019&<>\"';=/!?#%\xE9\xFC", 1, 6); }
    // Values may be empty, start or end with spaces, and hold line ends and tabs, since a load
    // does not tidy them as it does text.
    std::string Value() { return Pick("abc XYZ 019&<>\"';=\r\n\t/!?#%\xE9\xFC", 0, 12); }

    std::mt19937 m_random;
};

} // namespace

// All rounds write to the same path, so each save also replaces the longer or shorter file of the
// round before.
TEST_F(SavingTest, SaveLoadRoundTripKeepsGeneratedTrees)
{
    std::string path = m_dir / "round.xml";
    for (unsigned seed = 1; seed <= 300; seed++) {
        TreeGenerator generator(seed);
        XMLDocument document("Start");
        ElementPtr tree = generator.Build(3);
        document.GetRootElement()->SetName(tree->GetName());
        for (const auto& a : tree->GetAttributes())
            document.GetRootElement()->AddAttribute(a->GetName(), a->GetValue());
        document.GetRootElement()->SetText(tree->GetText());
        for (const auto& c : tree->GetChildren())
            document.GetRootElement()->AddChild(c);

        ASSERT_TRUE(document.Save(path)) << "seed " << seed;
        XMLDocument reloaded("Other");
        ASSERT_TRUE(reloaded.Load(path)) << "seed " << seed << " error " << reloaded.GetErrorId();
        ASSERT_EQ(reloaded.GetRootElement()->GetString(""), document.GetRootElement()->GetString(""))
            << "seed " << seed;
        // The bytes are compared too, because GetString shows neither escaping nor CRLF: the
        // reloaded tree would be saved as the very same file.
        ASSERT_EQ(TempDir::Read(path), reloaded.GetFileText()) << "seed " << seed;
    }
}

// Run from a folder that is not the executable's, a relative name is saved and loaded
// in the current folder.
TEST_F(SavingTest, RelativeNameIsSavedAndLoadedInTheCurrentFolder)
{
    TempDir work;
    XMLDocument document("Users");
    document.GetRootElement()->AddChild(Make("Player", "Ann"));
    XMLDocument loaded("Other");
    // The results are kept for checking after the block, so only the save and the load run inside
    // the other folder.
    bool saved, read;
    {
        ScopedCurrentFolder here(work.Path());
        // Nothing has created data/saves in the new folder, so the save has to make both levels
        // itself and read the backslashes as separators.
        saved = document.Save("data\\saves\\users.xml");
        read = loaded.Load("data\\saves\\users.xml");
    }
    ASSERT_TRUE(saved);
    ASSERT_TRUE(read);
    EXPECT_EQ(loaded.GetRootElement()->GetString(""), document.GetRootElement()->GetString(""));
    EXPECT_EQ(TempDir::Read(work / "data/saves/users.xml"), document.GetFileText());
    EXPECT_FALSE(std::filesystem::exists(Quarnel::GetExecutableFolder() + "data/saves/users.xml"));
}

// A save goes to the file that a load of the same name finds: no second file that differs
// only in letter case.
TEST_F(SavingTest, SaveUnderOtherLetterCaseWritesTheFileALoadFinds)
{
    // Path parts that exist take their spelling from the disk, and the rest keep the spelling
    // asked for: data/Sub/new.xml lands in Data/sub/new.xml.
    const struct
    {
        const char* saveName;
        const char* fileOnDisk;
    } cases[] = {
        {"data\\state.xml", "Data/State.XML"},
        {"DATA/STATE.XML", "Data/State.XML"},
        {"data/Sub/new.xml", "Data/sub/new.xml"}, // a new file inside existing folders
        {"DATA/fresh/one.xml", "Data/fresh/one.xml"}, // a new folder inside an existing one
    };
    for (const auto& c : cases) {
        // Each row starts from its own folder, since files left by an earlier row would upset the
        // count below.
        TempDir work;
        work.Write("Data/State.XML", "<Old/>");
        std::filesystem::create_directories(work / "Data/sub");
        std::string name = work.Path() + "/" + c.saveName;
        XMLDocument document("New");
        ASSERT_TRUE(document.Save(name)) << c.saveName;
        XMLDocument loaded("Other");
        ASSERT_TRUE(loaded.Load(name)) << c.saveName;
        EXPECT_EQ(loaded.GetRootElement()->GetName(), "New") << c.saveName;
        EXPECT_EQ(TempDir::Read(work / c.fileOnDisk), "<New/>") << c.saveName;
        // Replacing State.XML leaves one file. A new name leaves two, the old state file and the
        // new one. A higher number means a twin that differs only in letter case.
        size_t files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(work.Path()))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, std::string(c.fileOnDisk) == "Data/State.XML" ? 1u : 2u) << c.saveName;
    }
}

TEST_F(SavingTest, FailedSaveIsReportedAndLogged)
{
    // A regular file stands where the path needs a folder, so the save fails whatever rights the
    // user running the tests has.
    std::string blocker = m_dir.Write("file", "x");
    XMLDocument document("Root");
    EXPECT_FALSE(document.Save(blocker + "/inside.xml"));
    EXPECT_NE(LogText().find("inside.xml"), std::string::npos);
}

// The path in the failure row is outside text: shown as written, never as markup.
TEST_F(SavingTest, FailedSaveRowEscapesThePath)
{
    std::string blocker = m_dir.Write("a<b>&c", "x");
    XMLDocument document("Root");
    EXPECT_FALSE(document.Save(blocker + "/in<i>side.xml"));
    std::string log = LogText();
    // The log escapes > as well, which the XML writer leaves alone.
    EXPECT_NE(log.find("a&lt;b&gt;&amp;c/in&lt;i&gt;side.xml"), std::string::npos);
    // The whole log is searched, so its header must not contain these tags either.
    EXPECT_EQ(log.find("<b>"), std::string::npos);
    EXPECT_EQ(log.find("<i>"), std::string::npos);
}

namespace {

// Each test starts with the old document on disk and the new one only in memory, with the exact
// bytes of both at hand.
class AtomicSaveTest : public SavingTest
{
protected:
    void SetUp() override
    {
        // The base sets the temporary log path, which has to be in place before the first save.
        SavingTest::SetUp();
        m_path = m_dir / "state.xml";
        XMLDocument old("Old");
        old.GetRootElement()->AddChild(Make("Kept", "old content"));
        ASSERT_TRUE(old.Save(m_path));
        m_oldBytes = TempDir::Read(m_path);
        // Five entries make the new file 183 bytes: 7 for the opening line, 5 times 34 for the
        // entries and 6 for the closing tag. That is 12 chunks of 16 bytes or 3 of 64, enough to
        // stop between chunks.
        for (int i = 0; i < 5; i++)
            m_new.GetRootElement()->AddChild(Make("Entry" + std::to_string(i), "new content"));
        m_newBytes = m_new.GetFileText();
    }

    // The hook outlives the test body and may refer to its local variables, so it must go before
    // another save runs. TearDown also runs when an ASSERT has ended the test early.
    void TearDown() override { Quarnel::SetFileWriteHookForTesting(nullptr); }

    std::vector<std::string> LeftoverFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            if (entry.path().filename() != "state.xml" && entry.path().filename() != "Log.html")
                names.push_back(entry.path().filename().string());
        return names;
    }

    std::string m_path;
    std::string m_oldBytes;
    std::string m_newBytes;
    XMLDocument m_new{"New"};
};

} // namespace

// A child process saves and dies at the n-th step of the write (after opening, after each
// 16-byte chunk, after the flush, after the rename); the file is always whole.
TEST_F(AtomicSaveTest, ProcessKilledAtAnyPointLeavesOldOrNewFile)
{
    // These prove that the kills fell on both sides of the rename; without a kill that took
    // effect, the old bytes would never be seen.
    bool sawOld = false;
    bool sawNew = false;
    for (int stopAt = 0;; stopAt++) {
        // Exit code 3 means that the child died at the chosen step, and 0 that its save was
        // completed. With 12 chunks it is killed 15 times: at the opening, each chunk, the flush
        // and the rename.
        int exit = ExitOfWriteKilledAt(stopAt, 16, [&] { return m_new.Save(m_path); });
        ASSERT_GE(exit, 0);
        std::string bytes = TempDir::Read(m_path);
        ASSERT_TRUE(bytes == m_oldBytes || bytes == m_newBytes) << "cut file after step " << stopAt;
        sawOld |= bytes == m_oldBytes;
        sawNew |= bytes == m_newBytes;
        if (exit == 0)
            break; // the save ran past its last step
        ASSERT_EQ(exit, 3);
        // Put the old file back for the next round when the child got as far as the rename.
        if (bytes == m_newBytes) {
            ASSERT_TRUE(std::filesystem::copy_file(m_dir.Write("old.bak", m_oldBytes), m_path,
                                                   std::filesystem::copy_options::overwrite_existing));
        }
        // Ends the test if the child never gets through a whole save, as the loop has no other
        // bound.
        ASSERT_LT(stopAt, 1000);
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

// The temporary files of saves killed mid-write go with the next save of that file; those
// of a writer still running, of other files and of other names stay.
TEST_F(AtomicSaveTest, NextSaveRemovesStrayTemporariesOfKilledSaves)
{
    // Here true means die now, so the child stops after its first chunk and leaves a cut temporary
    // file. In SetFileWriteHookForTesting true means go on.
    int exit = ExitOfKilledWrite(
        [&](Quarnel::EFileWriteStep step, size_t) { return step == Quarnel::EFileWriteStep::Wrote; }, 16,
        [&] { return m_new.Save(m_path); });
    ASSERT_EQ(exit, 3);
    std::vector<std::string> cut = LeftoverFiles();
    ASSERT_EQ(cut.size(), 1u);
    // The killed writer's process id names its temporary file.
    const std::string dead = std::to_string(std::stol(cut[0].substr(std::string("state.xml.tmp.").size())));
    const std::string alive = std::to_string(getpid());
    m_dir.Write("state.xml.tmp." + dead + ".12", "cut");
    // Each name misses one condition for removal: another target file, a running process, no
    // counter, a counter that is not all digits, a process id that is not a number.
    const std::vector<std::string> kept = {
        "other.xml.tmp." + dead + ".0",
        "state.xml.tmp." + alive + ".99",
        "state.xml.tmp." + dead,
        "state.xml.tmp." + dead + ".1x",
        "state.xml.tmp.x.1",
    };
    for (const std::string& name : kept)
        m_dir.Write(name, "keep");
    ASSERT_TRUE(m_new.Save(m_path));
    std::vector<std::string> left = LeftoverFiles();
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// A write refused at any step (as by a full disk) fails the save, keeps the old file and
// leaves no temporary file.
TEST_F(AtomicSaveTest, RefusedWriteKeepsOldFileAndReportsFailure)
{
    // Each round refuses one step later than the last, until a save gets through with nothing
    // refused.
    for (int failAt = 0;; failAt++) {
        int step = 0;
        bool failed = false;
        Quarnel::SetFileWriteHookForTesting(
            [&](Quarnel::EFileWriteStep stepKind, size_t) {
                // After the rename the new file is already in place, so refusing this step could
                // not keep the old one. It is let through and not counted.
                if (stepKind == Quarnel::EFileWriteStep::Renamed)
                    return true;
                // The old value of step is compared, so failAt 0 refuses the first step.
                if (step++ == failAt) {
                    failed = true;
                    return false;
                }
                return true;
            },
            64);
        bool saved = m_new.Save(m_path);
        // The save had fewer steps than failAt, which means that each of them has been refused
        // once.
        if (!failed) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(TempDir::Read(m_path), m_newBytes);
            break;
        }
        EXPECT_FALSE(saved) << "step " << failAt;
        EXPECT_EQ(TempDir::Read(m_path), m_oldBytes) << "step " << failAt;
        // The failed save itself has to remove its temporary file, as no later save has run yet.
        EXPECT_EQ(LeftoverFiles(), std::vector<std::string>()) << "step " << failAt;
    }
    EXPECT_NE(LogText().find("state.xml"), std::string::npos);
}

namespace {

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    // times must not be negative: the multiplication is unsigned and would ask for a huge amount
    // of memory.
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Far deeper than the parser's stack survives.
const int kHostileDepth = 40000;

struct DepthCase
{
    const char* name;
    std::string content;
    bool loads;
};

// The limit lies somewhere between 400 levels, which load, and 40000, which do not. The sibling
// rows have as many tags but stay two levels deep. In the last three rows, a plain count of start
// and end tags would return to a low depth after each piece, although the parser goes one level
// deeper each time.
std::vector<DepthCase> DepthCases()
{
    return {
        {"HostileNesting", Repeat("<a>", kHostileDepth) + Repeat("</a>", kHostileDepth), false},
        {"HostileNestingNeverClosed", Repeat("<a x=\"1\">", kHostileDepth), false},
        {"DeepButPlausible", Repeat("<a>", 400) + Repeat("</a>", 400), true},
        {"ManySiblingsAreNotDepth", "<r>" + Repeat("<a/><b x=\"/\"/>", kHostileDepth) + "</r>", true},
        {"ManyClosedSiblingsWithText", "<r>" + Repeat("<a>t</a>", kHostileDepth) + "</r>", true},
        {"NestingInsideACommentIsText", "<r><!--" + Repeat("<a>", kHostileDepth) + "--></r>", true},
        {"NestingInsideCdataIsText", "<r><![CDATA[" + Repeat("<a>", kHostileDepth) + "]]></r>", true},
        {"NestingInsideAQuotedValueIsText", "<r v=\"" + Repeat("<a>", kHostileDepth) + "\"/>", true},
        // End tags the parser never sees as end tags must not hide the depth.
        {"ClosesHiddenInComments", Repeat("<a><!--</a>-->", kHostileDepth), false},
        {"ClosesHiddenInQuotes", Repeat("<a v=\"</a>\">", kHostileDepth), false},
        {"ClosesHiddenInADeclaration", "<r>" + Repeat("<?xml version=\"</r>\"?><a>", kHostileDepth), false},
    };
}

class XMLDepthTest : public SavingTest, public ::testing::WithParamInterface<DepthCase>
{
};

} // namespace

TEST_P(XMLDepthTest, RefusesHostileNestingAsDamaged)
{
    const DepthCase& c = GetParam();
    XMLDocument document("Initial");
    EXPECT_EQ(document.Load(m_dir.Write("deep.xml", c.content)), c.loads);
    if (!c.loads) {
        // Refused nesting counts as an error, unlike a file without any element, which leaves the
        // id at 0.
        EXPECT_NE(document.GetErrorId(), 0);
        EXPECT_EQ(document.GetRootElement()->GetName(), "Initial");
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, XMLDepthTest, ::testing::ValuesIn(DepthCases()),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return info.param.name; });
