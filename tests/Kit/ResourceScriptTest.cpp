// The resource-script parser over a table of scripts: every type, inheritance, groups,
// flags, quoting and comments, includes, and the faults it reports and skips.
#include "Kit/ResourceScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {
// One row of the table. The script is parsed from memory, then the number of log lines, one
// expected message fragment and the listing of what survived are compared, and last the optional
// check looks at single fields. A fault does not stop parsing, so a row can expect both faults and
// resources.
struct ScriptCase
{
    const char* name;
    const char* script;
    int faults;            // log lines expected
    const char* faultText; // text one of them contains, or null
    const char* resources; // "Type:name" of every resource in order, space separated
    // Runs after the general comparisons. A row that passes nullptr leaves this empty, and the
    // test body then skips it.
    std::function<void(const ResourceScript&)> check;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScriptCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the resources in the order the script holds them, with a space before each one but the
// first, so two resources give "Texture:a Sprite:a" and an empty script gives "". Comparing this
// string checks type, name, number and order at once.
std::string Listing(const ResourceScript& s)
{
    std::string out;
    for (const auto& d : s.Resources())
        out += (out.empty() ? "" : " ") + std::string(ResourceScript::CommandName(d->type)) + ":" + d->name;
    return out;
}

// A missing resource is recorded as a failure, but the caller still gets a reference, to a default
// descriptor, so its remaining checks run instead of dereferencing null. That descriptor is static
// because the reference must outlive the call. A found descriptor belongs to the script and is
// valid only while the script holds it.
const ResourceDesc& Get(const ResourceScript& s, int type, const char* name)
{
    static const ResourceDesc none;
    const ResourceDesc* d = s.Find(type, name);
    EXPECT_NE(d, nullptr) << name;
    return d ? *d : none;
}

const ScriptCase kCases[] = {
    {"EveryType",
     "Resource level1 { filename=levels\\level1.dat resgroup=1 }\n"
     "Texture background { filename=images\\bg.jpg mipmap=true resgroup=1 }\n"
     "Sound boom { filename=sounds\\expl1.ogg }\n"
     "Music theme { filename=music1.xm amplify=70 }\n"
     "Stream ost { filename=ost.mp3 resgroup=2 }\n"
     "Target HUD { size=128,64 zbuffer=true }\n"
     "Sprite wizard { texture=background rect=0,0,32,32 hotspot=16,16 color=FF808000 zorder=0.25 flip=true,false }\n"
     "Animation walk { texture=background rect=0,128,32,32 frames=8 fps=6.0 mode=FORWARD,NOLOOP }\n"
     "Font main { filename=fonts\\main.fnt tracking=1.5 scale=2 proportion=0.5 rotation=0.1 spacing=1.25 }\n"
     "Particle fire { filename=fire.psi sprite=wizard }\n"
     "Distortion waves { texture=background rect=0,0,400,200 mesh=16,8 color=FF2060F0 }\n"
     "StringTable dialogs { filename=strings\\dialogs.txt resgroup=3 }\n",
     0, nullptr,
     "Resource:level1 Texture:background Sound:boom Music:theme Stream:ost Target:HUD Sprite:wizard Animation:walk "
     "Font:main Particle:fire Distortion:waves StringTable:dialogs",
     [](const ResourceScript& s) {
         // The C++ literal doubles the backslash; the script itself has one, and the parser keeps
         // it as an ordinary character rather than an escape.
         EXPECT_EQ(Get(s, RES_RESOURCE, "level1").filename, "levels\\level1.dat");
         EXPECT_EQ(Get(s, RES_RESOURCE, "level1").resgroup, 1);
         EXPECT_TRUE(Get(s, RES_TEXTURE, "background").mipmap);
         EXPECT_EQ(Get(s, RES_MUSIC, "theme").amplify, 70);
         EXPECT_EQ(Get(s, RES_STREAM, "ost").resgroup, 2);
         // Pairs are stored in written order: size=128,64 becomes width 128 and height 64, and
         // likewise mesh=16,8 becomes 16 columns and 8 rows below.
         const ResourceDesc& hud = Get(s, RES_TARGET, "HUD");
         EXPECT_EQ(hud.width, 128);
         EXPECT_EQ(hud.height, 64);
         EXPECT_TRUE(hud.zbuffer);
         const ResourceDesc& w = Get(s, RES_SPRITE, "wizard");
         EXPECT_EQ(w.texture, "background");
         // rect=0,0,32,32 fills four elements in order, so index 2 is the third number. The first
         // two are zero here and could not be told from an unset field.
         EXPECT_EQ(w.rect[2], 32);
         EXPECT_EQ(w.hotX, 16);
         // Colours are read as hexadecimal without a prefix. The top bit is set, so the value
         // needs an unsigned 32-bit field; a signed conversion would overflow.
         EXPECT_EQ(w.color, 0xFF808000u);
         EXPECT_FLOAT_EQ(w.z, 0.25f);
         EXPECT_TRUE(w.flipX);
         EXPECT_FALSE(w.flipY);
         // The sprite names no blendmode, so it must hold the default even though many other
         // parameters were given.
         EXPECT_EQ(w.blend, BLEND_DEFAULT);
         const ResourceDesc& a = Get(s, RES_ANIMATION, "walk");
         EXPECT_EQ(a.frames, 8);
         EXPECT_FLOAT_EQ(a.fps, 6.0f);
         EXPECT_EQ(a.mode, 0); // forward, no loop
         EXPECT_EQ(a.rect[1], 128);
         const ResourceDesc& f = Get(s, RES_FONT, "main");
         EXPECT_FLOAT_EQ(f.tracking, 1.5f);
         EXPECT_FLOAT_EQ(f.scale, 2.0f);
         EXPECT_FLOAT_EQ(f.proportion, 0.5f);
         EXPECT_FLOAT_EQ(f.spacing, 1.25f);
         EXPECT_EQ(Get(s, RES_PARTICLE, "fire").sprite, "wizard");
         const ResourceDesc& m = Get(s, RES_DISTORT, "waves");
         EXPECT_EQ(m.cols, 16);
         EXPECT_EQ(m.rows, 8);
         EXPECT_EQ(m.color, 0xFF2060F0u);
         EXPECT_EQ(Get(s, RES_STRTABLE, "dialogs").resgroup, 3);
     }},
    {"Defaults", "Sprite s { }\nAnimation a { }\nTarget t { }\nDistortion d { }\nMusic m { filename=x }\n", 0, nullptr,
     "Sprite:s Animation:a Target:t Distortion:d Music:m",
     [](const ResourceScript& s) {
         // An empty block is valid and creates the resource. These numbers are what a script
         // author gets by leaving a parameter out, so changing one changes existing scripts
         // silently.
         const ResourceDesc& sp = Get(s, RES_SPRITE, "s");
         EXPECT_EQ(sp.color, 0xFFFFFFFFu);
         EXPECT_FLOAT_EQ(sp.z, 0.5f);
         EXPECT_EQ(sp.blend, BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE);
         EXPECT_EQ(sp.resgroup, 0);
         const ResourceDesc& a = Get(s, RES_ANIMATION, "a");
         EXPECT_EQ(a.frames, 1);
         EXPECT_FLOAT_EQ(a.fps, 12.0f);
         // Mode is a set of bits. This 4 is the loop bit alone, which is on by default, so NOLOOP
         // has to clear it; that is why FORWARD,NOLOOP gives 0 in the row above.
         EXPECT_EQ(a.mode, 4); // forward, loop
         EXPECT_EQ(Get(s, RES_TARGET, "t").width, 256);
         EXPECT_EQ(Get(s, RES_DISTORT, "d").cols, 2);
         EXPECT_EQ(Get(s, RES_MUSIC, "m").amplify, 50);
     }},
    {"Inheritance",
     "Sprite wizard { texture=characters rect=0,0,32,32 hotspot=16,16 blendmode=COLORADD resgroup=1 }\n"
     "Sprite orc : wizard { rect=0,64,32,32 color=FF808000 }\n"
     "Sprite troll : orc { hotspot=1,2 }\n",
     0, nullptr, "Sprite:wizard Sprite:orc Sprite:troll",
     [](const ResourceScript& s) {
         // A derived resource starts as a copy of its base's values, and its own block then
         // overwrites only what it names. Here rect and color are new, while texture, hotspot,
         // blend and resgroup come from wizard.
         const ResourceDesc& orc = Get(s, RES_SPRITE, "orc");
         EXPECT_EQ(orc.texture, "characters");
         EXPECT_EQ(orc.hotX, 16);
         // COLORADD replaces only the colour half of the default blend; the alpha half stays
         // ALPHABLEND because the script does not mention it.
         EXPECT_EQ(orc.blend, BLEND_COLORADD | BLEND_ALPHABLEND);
         EXPECT_EQ(orc.resgroup, 1);
         EXPECT_EQ(orc.rect[1], 64);
         EXPECT_EQ(orc.color, 0xFF808000u);
         // Inheritance chains through two levels: row 64 and the colour were set by orc, and only
         // the hotspot is troll's own.
         const ResourceDesc& troll = Get(s, RES_SPRITE, "troll");
         EXPECT_EQ(troll.rect[1], 64);
         EXPECT_EQ(troll.color, 0xFF808000u);
         EXPECT_EQ(troll.hotY, 2);
         // The base keeps its own values.
         EXPECT_EQ(Get(s, RES_SPRITE, "wizard").color, 0xFFFFFFFFu);
     }},
    {"BaseOfAnotherTypeIsNotInherited",
     "Sprite wizard { texture=characters }\nAnimation walk : wizard { frames=3 }\nAnimation run : nobody { }\n", 2,
     "base wizard is not defined", "Sprite:wizard Animation:walk Animation:run",
     [](const ResourceScript& s) {
         // The base is looked up among resources of the same type, so a sprite cannot serve an
         // animation. Both faults are missing bases, yet walk and run are still created from
         // defaults: the texture is empty instead of "characters", while walk's own frames=3
         // applies.
         EXPECT_EQ(Get(s, RES_ANIMATION, "walk").texture, "");
         EXPECT_EQ(Get(s, RES_ANIMATION, "walk").frames, 3);
     }},
    {"Flags",
     "Sprite a { blendmode=COLORADD,ALPHAADD,ZWRITE }\nSprite b : a { blendmode=NOZWRITE }\n"
     "Animation c { mode=REVERSE,PINGPONG,NOLOOP }\nAnimation d : c { mode=FORWARD }\n"
     "Font f { filename=a.fnt blendmode=ALPHABLEND }\nDistortion m { blendmode=ZWRITE }\n",
     0, nullptr, "Sprite:a Sprite:b Animation:c Animation:d Font:f Distortion:m",
     [](const ResourceScript& s) {
         EXPECT_EQ(Get(s, RES_SPRITE, "a").blend, BLEND_COLORADD | BLEND_ALPHAADD | BLEND_ZWRITE);
         // Flags are applied on top of the inherited value, each changing only its own choice.
         // NOZWRITE removes the ZWRITE taken from a, and the additive colour stays. ALPHAADD does
         // not appear in the expected value because it adds no bit.
         EXPECT_EQ(Get(s, RES_SPRITE, "b").blend, BLEND_COLORADD);
         // REVERSE gives 1 and PINGPONG gives 2, and NOLOOP clears the default 4, so the sum is 3.
         // FORWARD in d then clears only the 1 and leaves 2.
         EXPECT_EQ(Get(s, RES_ANIMATION, "c").mode, 3);
         EXPECT_EQ(Get(s, RES_ANIMATION, "d").mode, 2);
         EXPECT_EQ(Get(s, RES_FONT, "f").blend, BLEND_DEFAULT);
         // ZWRITE added to the default gives the depth-writing default, so fonts and distortions
         // must read the flags just as sprites do.
         EXPECT_EQ(Get(s, RES_DISTORT, "m").blend, BLEND_DEFAULT_Z);
     }},
    {"CommentsQuotesAndLayout",
     "; a comment line with Texture x { }\n"
     "Texture \"my tex:1\" { filename=\"C:\\games\\my folder\\a b.png\" ; the file\n"
     "resgroup = 4 }Sprite s{texture=\"my tex:1\"rect=1,2,3,4}\n"
     "\tSprite\n  t\r\n{\r\n hotspot\t= 5 , 6\r\n}\n",
     0, nullptr, "Texture:my tex:1 Sprite:s Sprite:t",
     [](const ResourceScript& s) {
         // Inside quotes the space and the colon belong to the name; outside them a colon would
         // introduce a base. The quoted file name keeps its spaces and backslashes too, and the
         // semicolon after it starts a comment that ends with the line.
         const ResourceDesc& t = Get(s, RES_TEXTURE, "my tex:1");
         EXPECT_EQ(t.filename, "C:\\games\\my folder\\a b.png");
         EXPECT_EQ(t.resgroup, 4);
         EXPECT_EQ(Get(s, RES_SPRITE, "s").texture, "my tex:1");
         // No space separates the closing quote from rect, nor the preceding brace from Sprite, so
         // tokens must end by their own syntax and not by white space.
         EXPECT_EQ(Get(s, RES_SPRITE, "s").rect[3], 4);
         // Tabs, carriage returns and newlines between tokens are plain white space, so a type,
         // its name and its brace may stand on separate lines.
         EXPECT_EQ(Get(s, RES_SPRITE, "t").hotY, 6);
     }},
    {"BrokenLinesAreSkipped",
     "Sprite s {\n"
     " rect 0,0,8,8\n" // no '='
     " frames=abc\n"   // not a sprite parameter
     " hotspot=1\n"    // one value of two
     " color=GGGG\n"   // not hexadecimal
     " zorder=\n"      // no value
     " resgroup=2\n"
     " , =\n" // stray symbols
     " texture=ok\n"
     "}\n"
     "Texture t { filename=t.png mipmap=maybe }\n",
     7, "line 3", "Sprite:s Texture:t",
     [](const ResourceScript& s) {
         // Seven lines are faulty: six in the sprite, and mipmap=maybe in the texture. Each costs
         // one log line and nothing else. In particular, the empty zorder must not take resgroup
         // from the next line as its value, or resgroup would not be 2.
         const ResourceDesc& sp = Get(s, RES_SPRITE, "s");
         EXPECT_EQ(sp.resgroup, 2);
         EXPECT_EQ(sp.texture, "ok");
         // hotspot=1 is refused as a whole: neither coordinate changes, so a half-read pair cannot
         // leave a 1 here.
         EXPECT_EQ(sp.hotX, 0);
         EXPECT_EQ(sp.color, 0xFFFFFFFFu);
         EXPECT_FALSE(Get(s, RES_TEXTURE, "t").mipmap);
         EXPECT_EQ(Get(s, RES_TEXTURE, "t").filename, "t.png");
     }},
    {"UnknownTypeIsSkippedWithItsBlock",
     "Sprocket gear : base { teeth=12 size=3,4 }\nTexture t { filename=t.png }\nWidget\nSprite s { }\n", 2,
     "unknown resource type 'Sprocket'", "Texture:t Sprite:s", nullptr},
    {"MissingBraces", "Texture a filename=a.png\nTexture b { filename=b.png }\nSprite c { texture=b\n", 2,
     "'}' missing", "Texture:b Sprite:c",
     [](const ResourceScript& s) { EXPECT_EQ(Get(s, RES_SPRITE, "c").texture, "b"); }},
    {"RedefinitionKeepsTheFirst", "Texture a { filename=1.png }\nTexture a { filename=2.png }\nSprite a { }\n", 1,
     "already defined", "Texture:a Sprite:a",
     [](const ResourceScript& s) { EXPECT_EQ(Get(s, RES_TEXTURE, "a").filename, "1.png"); }},
    {"UnclosedQuote", "Texture \"half { filename=a.png }\nTexture b { filename=b.png }\n", 2, "not closed", "Texture:b",
     nullptr},
    {"Empty", "  ; nothing\n\n", 0, nullptr, "", nullptr},
};

// Adds nothing to the googletest base; it exists to give the parameterized test a suite name that
// the instantiation below can refer to.
class ResourceScriptTable : public testing::TestWithParam<ScriptCase>
{
};
} // namespace

TEST_P(ResourceScriptTable, Parses)
{
    const ScriptCase& c = GetParam();
    std::vector<std::string> log;
    // No loader is given, since the table's scripts include nothing. The log is declared before
    // the script because the callback holds a reference to it.
    ResourceScript script(nullptr, [&](const std::string& l) { log.push_back(l); });
    script.ParseText(c.script, "test.res");
    std::string all;
    for (const std::string& l : log)
        all += l + "\n";
    // The joined text is printed on failure, since a wrong count alone would not show which fault
    // is extra or absent.
    EXPECT_EQ(int(log.size()), c.faults) << all;
    if (c.faultText) {
        EXPECT_NE(all.find(c.faultText), std::string::npos) << all;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // every fault must name the script label and a line.
    for (const std::string& l : log)
        EXPECT_EQ(l.rfind("Resource script test.res, line ", 0), 0u) << l;
    // For rows without a check this alone shows how parsing recovers. After "Sprocket" and its
    // block are skipped, "Texture:t" must follow, and the bare "Widget" must not swallow the
    // sprite behind it.
    EXPECT_EQ(Listing(script), c.resources);
    if (c.check)
        c.check(script);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores; googletest rejects others.
INSTANTIATE_TEST_SUITE_P(Scripts, ResourceScriptTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ScriptCase>& i) { return std::string(i.param.name); });

// An include is parsed where it stands, so b, s and t come before the sprite that follows the
// include in main.res. That order also explains the third fault: s names after as its base before
// main.res has defined it. Refusing a loop skips that include only, and reading goes on with the
// next line.
TEST(ResourceScript, IncludesReadInPlaceAndLoopsAreRefused)
{
    std::map<std::string, std::string> files = {
        {"main.res", "Texture a { filename=a.png }\nInclude level.res\nSprite after { texture=b }\nInclude gone.res\n"},
        {"level.res", "Texture b { filename=b.png }\nInclude main.res\nInclude level.res\nInclude deeper.res\n"},
        {"deeper.res", "Sprite s : after { }\nSprite t { texture=a }\n"},
    };
    std::vector<std::string> log;
    ResourceScript script(
        [&](const std::string& name, std::string& text) {
            auto it = files.find(name);
            if (it == files.end())
                return false;
            text = it->second;
            return true;
        },
        [&](const std::string& l) { log.push_back(l); });
    // The result speaks for the top script alone: it is true even though gone.res could not be
    // read, and false below when the top script itself is absent.
    EXPECT_TRUE(script.ParseFile("main.res"));
    EXPECT_EQ(Listing(script), "Texture:a Texture:b Sprite:s Sprite:t Sprite:after");
    // This must stop the test on failure, because the lines after it index the log up to 3.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NE(log[0].find("main.res includes itself"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("level.res includes itself"), std::string::npos) << log[1];
    // The included script's faults name that script and its own line.
    EXPECT_EQ(log[2], "Resource script deeper.res, line 1: Sprite s: base after is not defined");
    EXPECT_EQ(log[3], "Resource script gone.res cannot be read");

    EXPECT_FALSE(script.ParseFile("nothing.res"));
}

// The loop check compares the files the names stand for: one script included in ten
// spellings is read once, and each of them is refused at once.
TEST(ResourceScript, OtherSpellingsOfAScriptBeingReadAreRefused)
{
    const char* const spellings[] = {"main.res",   "MAIN.RES",   "Main.Res",    "./main.res", ".\\MAIN.res",
                                     "mAiN.rEs",   "./MAIN.RES", "././main.res", "MAin.res",  "main.RES"};
    std::string text = "Texture a { filename=a.png }\n";
    for (const char* s : spellings)
        text += std::string("Include \"") + s + "\"\n";
    int reads = 0;
    std::vector<std::string> log;
    ResourceScript script(
        [&](const std::string& name, std::string& out) {
            // Folding drops the leading "./" parts, treats both slashes alike and ignores case, so
            // this loader serves all ten spellings. If the loop check compared names as written,
            // the script would be read again and the counter would show it.
            if (ResourceScript::FoldedName(name) != "MAIN.RES")
                return false;
            ++reads;
            out = text;
            return true;
        },
        [&](const std::string& l) { log.push_back(l); });
    EXPECT_TRUE(script.ParseFile("Main.res"));
    // Refusal must come before the loader is asked: ten includes give ten log lines and still one
    // read.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(Listing(script), "Texture:a");

    // A loader's own identity of the files decides where it gives one: every name here
    // is new, but all stand for one file.
    reads = 0;
    // Each text includes its own name with an "x" added: first.res asks for first.resx, and so on
    // without end. Only the third callback, which gives every name the same identity, stops it
    // after one read. The log callback is null, so the refusal must also work without a listener.
    ResourceScript byFile(
        [&](const std::string& name, std::string& out) {
            ++reads;
            out = "Include " + name + "x\n";
            return true;
        },
        nullptr, [](const std::string&) { return std::string("the one file"); });
    EXPECT_TRUE(byFile.ParseFile("first.res"));
    EXPECT_EQ(reads, 1);
}

