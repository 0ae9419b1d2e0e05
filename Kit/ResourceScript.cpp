/*
 * Turns script text into a list of resource descriptions. ParseFile and ParseText both end in
 * ParseIdentified, which runs one Reader over the text; an Include makes that Reader call
 * ParseFile again, so nested scripts are nested Readers filling one ResourceScript. A Reader cuts
 * the text into tokens on demand, and its methods look ahead in a small queue before they consume.
 * Finished descriptions go to the shared list, where later definitions look up bases and
 * duplicates, so a base must come earlier in reading order.
 */
#include "Kit/ResourceScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
// Indexed by hgeResourceType, so the order must follow the enum and a new type needs an entry in
// both; the word Sound, for instance, stands at index 3, RES_EFFECT.
const char* const kCommands[] = {"Include", "Resource",  "Texture", "Sound",    "Music",      "Stream",     "Target",
                                 "Sprite",  "Animation", "Font",    "Particle", "Distortion", "StringTable"};

bool IsSymbol(char c)
{
    return c == ',' || c == ':' || c == '{' || c == '}' || c == '=';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A quoted string becomes a Word without its quotes, so text may be empty or hold symbol
// characters; the kind, not the text, tells a symbol from a word.
struct Token
{
    enum Kind
    {
        End,
        Word,
        Symbol
    } kind = End;
    std::string text;
    int line = 0;
};

bool ToInt(const std::string& s, int* out)
{
    // strtol leaves end at the terminator of an empty string, which the check below would take for
    // a valid 0.
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole word must be a number: 12px stops at p and fails. The bounds matter where long is
    // wider than int, since errno reports only an overflow of long.
    if (*end || errno || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    *out = int(v);
    return true;
}

bool ToFloat(const std::string& s, float* out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (*end)
        return false;
    *out = v;
    return true;
}

bool ToBool(const std::string& s, bool* out)
{
    if (s == "true" || s == "1") {
        *out = true;
        return true;
    }
    if (s == "false" || s == "0") {
        *out = false;
        return true;
    }
    return false;
}

// The 0x prefix is optional, and at most eight digits are taken so that the value fits 32 bits.
// FF8000 gives 0x00FF8000: nothing fills in the top byte.
bool ToColor(const std::string& s, DWORD* out)
{
    std::string digits = s;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr(2);
    if (digits.empty() || digits.size() > 8)
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(digits.c_str(), &end, 16);
    if (*end)
        return false;
    *out = DWORD(v);
    return true;
}

// Each constant sets or clears its bits, so a partial list changes only what it names.
struct FlagWord
{
    const char* word;
    int bits;
    bool set;
};

const FlagWord kBlendWords[] = {{"COLORMUL", BLEND_COLORADD, false},    {"COLORADD", BLEND_COLORADD, true},
                                {"ALPHABLEND", BLEND_ALPHABLEND, true}, {"ALPHAADD", BLEND_ALPHABLEND, false},
                                {"ZWRITE", BLEND_ZWRITE, true},         {"NOZWRITE", BLEND_ZWRITE, false}};
const FlagWord kModeWords[] = {{"FORWARD", 1, false},    {"REVERSE", 1, true}, {"PINGPONG", 2, true},
                               {"NOPINGPONG", 2, false}, {"LOOP", 4, true},    {"NOLOOP", 4, false}};

// Applies the words in order to the value already there, such as one lent by the base. A mode of 4
// with REVERSE,NOLOOP becomes 5 and then 1. The work is done on a copy, so one unknown word leaves
// the whole value unchanged.
template <size_t N> bool ToFlags(const std::vector<std::string>& values, const FlagWord (&words)[N], int* inOut)
{
    int v = *inOut;
    for (const std::string& s : values) {
        const FlagWord* found = nullptr;
        for (const FlagWord& w : words)
            if (s == w.word)
                found = &w;
        if (!found)
            return false;
        v = found->set ? (v | found->bits) : (v & ~found->bits);
    }
    *inOut = v;
    return true;
}

// Which types take a parameter.
unsigned Bit(int type)
{
    return 1u << unsigned(type);
}

const unsigned kFileTypes = Bit(RES_RESOURCE) | Bit(RES_TEXTURE) | Bit(RES_EFFECT) | Bit(RES_MUSIC) | Bit(RES_STREAM) |
                            Bit(RES_FONT) | Bit(RES_PARTICLE) | Bit(RES_STRTABLE);
const unsigned kQuadTypes = Bit(RES_SPRITE) | Bit(RES_ANIMATION) | Bit(RES_DISTORT);
const unsigned kSpriteTypes = Bit(RES_SPRITE) | Bit(RES_ANIMATION);
// Bits 1 to 12, every type but RES_INCLUDE; a type added after RES_STRTABLE needs its bit here
// too.
const unsigned kAllTypes = 0x1FFE;
} // namespace

// Reads one script's text; lives for one ParseText call.
class ResourceScript::Reader
{
public:
    Reader(ResourceScript& script, const std::string& text, const std::string& name)
        : m_script(script), m_text(text), m_name(name)
    {
    }

    void Run()
    {
        for (;;) {
            Token t = Next();
            if (t.kind == Token::End)
                return;
            if (t.kind == Token::Symbol) {
                Fault(t.line, "unexpected '" + t.text + "'");
                SkipLine(t.line);
                continue;
            }
            // Tested before TypeOfCommand, which knows this word too and would send it to
            // Definition as type 0.
            if (t.text == "Include") {
                Include(t);
                continue;
            }
            int type = ResourceScript::TypeOfCommand(t.text);
            if (type < 0) {
                Fault(t.line, "unknown resource type '" + t.text + "'");
                SkipDefinition();
                continue;
            }
            Definition(type, t.line);
        }
    }

private:
    void Fault(int line, const std::string& what)
    {
        if (m_script.m_logger)
            m_script.m_logger("Resource script " + m_name + ", line " + std::to_string(line) + ": " + what);
    }

    // Takes one token from m_pos. At the end of the text it returns End again on each call, so
    // callers may look past the end.
    Token Scan()
    {
        Token t;
        for (;;) {
            while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) {
                if (m_text[m_pos] == '\n')
                    ++m_line;
                ++m_pos;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == ';') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
                continue;
            }
            break;
        }
        t.line = m_line;
        if (m_pos >= m_text.size())
            return t;
        char c = m_text[m_pos];
        if (IsSymbol(c)) {
            t.kind = Token::Symbol;
            t.text = std::string(1, c);
            ++m_pos;
            return t;
        }
        t.kind = Token::Word;
        if (c == '"') {
            ++m_pos;
            // There is no escape character. An unclosed string ends before the newline, which
            // stays unread so that the line count holds and the damage is limited to one line.
            while (m_pos < m_text.size() && m_text[m_pos] != '"' && m_text[m_pos] != '\n')
                t.text += m_text[m_pos++];
            if (m_pos < m_text.size() && m_text[m_pos] == '"')
                ++m_pos;
            else
                Fault(t.line, "quoted string not closed on its line");
            return t;
        }
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]) && !IsSymbol(m_text[m_pos]) && m_text[m_pos] != ';')
            t.text += m_text[m_pos++];
        return t;
    }

    // Scans only as far as asked and keeps the tokens in m_ahead, so each is scanned, and a fault
    // in it logged, once. The copy returned stays valid when Next shifts the queue.
    Token Peek(int ahead = 0)
    {
        while (int(m_ahead.size()) <= ahead)
            m_ahead.push_back(Scan());
        return m_ahead[size_t(ahead)];
    }

    Token Next()
    {
        Token t = Peek();
        m_ahead.erase(m_ahead.begin());
        return t;
    }

    bool PeekSymbol(char c, int ahead = 0)
    {
        Token t = Peek(ahead);
        return t.kind == Token::Symbol && t.text[0] == c;
    }

    // The nested script is read whole before this Reader goes on, so its resources can be bases
    // for what follows here. This Reader's position and queue are its own and survive the nesting.
    // ParseFile logs its own failures, so its result isn't needed.
    void Include(const Token& at)
    {
        Token file = Peek();
        if (file.kind != Token::Word) {
            Fault(at.line, "Include without a file name");
            return;
        }
        Next();
        m_script.ParseFile(file.text);
    }

    // The rest of a broken line, up to a closing brace.
    void SkipLine(int line)
    {
        // Stopping before the brace lets Definition still see the end of its block.
        while (Peek().kind != Token::End && Peek().line == line && !PeekSymbol('}'))
            Next();
    }

    // The unknown command's name, base and block, whichever of them follow.
    void SkipDefinition()
    {
        // A word that is itself a command is left alone: in Foo Sprite a {...} only Foo is dropped
        // and the sprite is still read.
        if (Peek().kind == Token::Word && ResourceScript::TypeOfCommand(Peek().text) < 0 && Peek().text != "Include")
            Next();
        if (PeekSymbol(':')) {
            Next();
            if (Peek().kind == Token::Word)
                Next();
        }
        if (PeekSymbol('{')) {
            Next();
            while (Peek().kind != Token::End && !PeekSymbol('}'))
                Next();
            if (PeekSymbol('}'))
                Next();
        }
    }

    // Builds the description aside and stores it only at the end, so Find can't return a half-read
    // resource and a missing opening brace leaves nothing behind.
    void Definition(int type, int line)
    {
        const char* command = ResourceScript::CommandName(type);
        Token name = Peek();
        if (name.kind != Token::Word) {
            Fault(line, std::string(command) + " without a name");
            SkipDefinition();
            return;
        }
        Next();
        auto desc = std::make_unique<ResourceDesc>();
        if (PeekSymbol(':')) {
            Next();
            Token base = Peek();
            if (base.kind != Token::Word) {
                Fault(base.line, std::string(command) + " " + name.text + ": base name expected after ':'");
            } else {
                Next();
                // The parent is copied with all its fields, so later keys override single values
                // and changes here don't reach the parent. An undefined base costs only its
                // values: the definition goes on with the defaults.
                const ResourceDesc* parent = m_script.Find(type, base.text);
                if (parent)
                    *desc = *parent;
                else
                    Fault(base.line,
                          std::string(command) + " " + name.text + ": base " + base.text + " is not defined");
            }
        }
        // Set after the copy, which brings the parent's name along.
        desc->type = type;
        desc->name = name.text;
        if (!PeekSymbol('{')) {
            Fault(Peek().line, std::string(command) + " " + name.text + ": '{' expected");
            // The word found may open the next definition, so only what is left of the name's line
            // is skipped.
            SkipLine(name.line);
            return;
        }
        Next();
        for (;;) {
            Token key = Peek();
            // A block cut off by the end of the text is reported but kept with the values read so
            // far.
            if (key.kind == Token::End) {
                Fault(key.line, std::string(command) + " " + name.text + ": '}' missing at the end of the script");
                break;
            }
            if (key.kind == Token::Symbol) {
                Next();
                if (key.text == "}")
                    break;
                Fault(key.line, "unexpected '" + key.text + "'");
                SkipLine(key.line);
                continue;
            }
            Next();
            if (!PeekSymbol('=')) {
                Fault(key.line, std::string(command) + " " + name.text + ": '=' expected after " + key.text);
                SkipLine(key.line);
                continue;
            }
            Next();
            std::vector<std::string> values;
            // A word followed by '=' starts the next parameter; it is not a value.
            while (Peek().kind == Token::Word && !PeekSymbol('=', 1)) {
                values.push_back(Next().text);
                // Without a comma the list ends, so the next word is read as a key. A comma left
                // over before the next key does no harm: the loop condition stops there.
                if (!PeekSymbol(','))
                    break;
                Next();
            }
            if (values.empty()) {
                Fault(key.line, std::string(command) + " " + name.text + ": no value for " + key.text);
                continue;
            }
            Apply(*desc, key, values);
        }
        // Checked after the block so that its tokens are consumed and its other faults reported.
        // The first definition stays; names clash only within one type.
        if (m_script.Find(type, desc->name)) {
            Fault(line, std::string(command) + " " + desc->name + " is already defined");
            return;
        }
        m_script.m_resources.push_back(std::move(desc));
    }

    // Each branch asks for both key and type, so a key that exists only for other types falls
    // through to the last branch and is reported as unknown. Inside a branch ok turns true only if
    // the values convert and, where their number is fixed, the count fits.
    void Apply(ResourceDesc& d, const Token& key, const std::vector<std::string>& v)
    {
        const std::string& k = key.text;
        const unsigned me = Bit(d.type);
        bool known = true, ok = false;
        if (k == "resgroup" && (me & kAllTypes))
            ok = v.size() == 1 && ToInt(v[0], &d.resgroup);
        else if (k == "filename" && (me & kFileTypes)) {
            ok = v.size() == 1;
            if (ok)
                d.filename = v[0];
        } else if (k == "mipmap" && (me & (Bit(RES_TEXTURE) | Bit(RES_FONT))))
            ok = v.size() == 1 && ToBool(v[0], &d.mipmap);
        else if (k == "amplify" && (me & Bit(RES_MUSIC)))
            ok = v.size() == 1 && ToInt(v[0], &d.amplify);
        else if (k == "size" && (me & Bit(RES_TARGET)))
            ok = v.size() == 2 && ToInt(v[0], &d.width) && ToInt(v[1], &d.height);
        else if (k == "zbuffer" && (me & Bit(RES_TARGET)))
            ok = v.size() == 1 && ToBool(v[0], &d.zbuffer);
        else if (k == "texture" && (me & kQuadTypes)) {
            ok = v.size() == 1;
            if (ok)
                d.texture = v[0];
        } else if (k == "rect" && (me & kQuadTypes)) {
            // Read into a local array first, so one bad number leaves the inherited rectangle
            // whole; hotspot and flip do the same.
            float r[4];
            ok = v.size() == 4 && ToFloat(v[0], &r[0]) && ToFloat(v[1], &r[1]) && ToFloat(v[2], &r[2]) &&
                 ToFloat(v[3], &r[3]);
            if (ok)
                std::memcpy(d.rect, r, sizeof r);
        } else if (k == "hotspot" && (me & kSpriteTypes)) {
            float x, y;
            ok = v.size() == 2 && ToFloat(v[0], &x) && ToFloat(v[1], &y);
            if (ok)
                d.hotX = x, d.hotY = y;
        } else if (k == "blendmode" && (me & (kQuadTypes | Bit(RES_FONT))))
            ok = ToFlags(v, kBlendWords, &d.blend);
        else if (k == "color" && (me & (kQuadTypes | Bit(RES_FONT))))
            ok = v.size() == 1 && ToColor(v[0], &d.color);
        else if (k == "zorder" && (me & (kQuadTypes | Bit(RES_FONT))))
            ok = v.size() == 1 && ToFloat(v[0], &d.z);
        else if (k == "flip" && (me & kSpriteTypes)) {
            bool x, y;
            ok = v.size() == 2 && ToBool(v[0], &x) && ToBool(v[1], &y);
            if (ok)
                d.flipX = x, d.flipY = y;
        } else if (k == "frames" && (me & Bit(RES_ANIMATION)))
            ok = v.size() == 1 && ToInt(v[0], &d.frames);
        else if (k == "fps" && (me & Bit(RES_ANIMATION)))
            ok = v.size() == 1 && ToFloat(v[0], &d.fps);
        else if (k == "mode" && (me & Bit(RES_ANIMATION)))
            ok = ToFlags(v, kModeWords, &d.mode);
        else if (k == "scale" && (me & Bit(RES_FONT)))
            ok = v.size() == 1 && ToFloat(v[0], &d.scale);
        else if (k == "proportion" && (me & Bit(RES_FONT)))
            ok = v.size() == 1 && ToFloat(v[0], &d.proportion);
        else if (k == "rotation" && (me & Bit(RES_FONT)))
            ok = v.size() == 1 && ToFloat(v[0], &d.rotation);
        else if (k == "tracking" && (me & Bit(RES_FONT)))
            ok = v.size() == 1 && ToFloat(v[0], &d.tracking);
        else if (k == "spacing" && (me & Bit(RES_FONT)))
            ok = v.size() == 1 && ToFloat(v[0], &d.spacing);
        else if (k == "sprite" && (me & Bit(RES_PARTICLE))) {
            ok = v.size() == 1;
            if (ok)
                d.sprite = v[0];
        } else if (k == "mesh" && (me & Bit(RES_DISTORT)))
            ok = v.size() == 2 && ToInt(v[0], &d.cols) && ToInt(v[1], &d.rows);
        else
            known = false;
        const std::string where = std::string(ResourceScript::CommandName(d.type)) + " " + d.name + ": ";
        if (!known)
            Fault(key.line, where + "unknown parameter " + k);
        else if (!ok)
            Fault(key.line, where + "bad value for " + k);
    }

    ResourceScript& m_script;
    const std::string& m_text;
    std::string m_name;
    size_t m_pos = 0;
    int m_line = 1;
    // Tokens scanned but not consumed, next one first; m_pos and m_line already stand behind them.
    std::vector<Token> m_ahead;
};

ResourceScript::ResourceScript(Loader loader, Logger logger, Identity identity)
    : m_loader(std::move(loader)), m_logger(std::move(logger)), m_identity(std::move(identity))
{
}

std::string ResourceScript::FoldedName(const std::string& name)
{
    std::string key = name;
    for (char& c : key) {
        if (c == '\\')
            c = '/';
        else if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    while (key.compare(0, 2, "./") == 0)
        key.erase(0, 2);
    return key;
}

bool ResourceScript::ParseFile(const std::string& name)
{
    const std::string file = Identify(name);
    // Only scripts still open count, so a file may be included twice one after the other; the
    // second reading then reports its resources as already defined.
    for (const std::string& open : m_readingFiles)
        if (open == file) {
            if (m_logger)
                m_logger("Resource script " + m_reading.back() + ": " + name + " includes itself, refused");
            return false;
        }
    std::string text;
    if (!m_loader || !m_loader(name, text)) {
        if (m_logger)
            m_logger("Resource script " + name + " cannot be read");
        return false;
    }
    ParseIdentified(text, name, file);
    return true;
}

// No loop check is made here, but the name is entered in the open list, so an Include of the same
// file from within the text is refused.
void ResourceScript::ParseText(const std::string& text, const std::string& name)
{
    ParseIdentified(text, name, Identify(name));
}

std::string ResourceScript::Identify(const std::string& name) const
{
    return m_identity ? m_identity(name) : FoldedName(name);
}

// Keeps both lists in step, last in, first out: m_reading holds the spelling used in messages,
// m_readingFiles the identity that ParseFile compares.
void ResourceScript::ParseIdentified(const std::string& text, const std::string& name, const std::string& file)
{
    m_reading.push_back(name);
    m_readingFiles.push_back(file);
    Reader(*this, text, name).Run();
    m_readingFiles.pop_back();
    m_reading.pop_back();
}

// Searches for an exact, case-sensitive name within one type. Each description has its own
// allocation, so the pointer stays good while the list grows.
const ResourceDesc* ResourceScript::Find(int type, const std::string& name) const
{
    for (const auto& d : m_resources)
        if (d->type == type && d->name == name)
            return d.get();
    return nullptr;
}

int ResourceScript::TypeOfCommand(const std::string& word)
{
    // Letter case counts: sprite isn't Sprite. The loop relies on RES_STRTABLE being the last
    // type.
    for (int i = 0; i <= RES_STRTABLE; ++i)
        if (word == kCommands[i])
            return i;
    return -1;
}

const char* ResourceScript::CommandName(int type)
{
    return type >= 0 && type <= RES_STRTABLE ? kCommands[type] : "?";
}
