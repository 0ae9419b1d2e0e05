/*
 * Builds one sprite per character code from a text description, then draws and measures strings
 * with them. Both constructors lead through Load to Parse, which fills the letter, pre and post
 * tables and the font height; the drawing and measuring methods read those tables. Render walks a
 * string with a moving pen, while printf and printfb format into the shared buffer and hand it to
 * Render. Alignment and word wrap measure through the virtual GetStringWidth, so a subclass that
 * measures differently changes both.
 */
#include "Kit/hgeFont.h"

#include "Kit/DataFault.h"
#include "Kit/HelperKit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

char hgeFont::buffer[hgeFont::kBufferSize];

namespace {
const char kHeader[] = "[HGEFONT]";

bool StartsWith(const std::string& line, const char* word)
{
    // A line shorter than the word compares unequal, so no length check is needed first.
    return line.compare(0, std::strlen(word), word) == 0;
}

size_t SkipBlanks(const std::string& s, size_t at)
{
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
        ++at;
    return at;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

hgeFont::hgeFont(const char* filename, bool bMipmap) : hgeFont(filename, 0, filename, 0, bMipmap) {}

hgeFont::hgeFont(const char* description, DWORD size, const char* name, HTEXTURE texture, bool bMipmap)
    : hge(HelperKit::Acquire()), hTexture(texture), fHeight(0), fScale(1.0f), fProportion(1.0f), fRot(0), fTracking(0),
      fSpacing(1.0f), dwCol(0xFFFFFFFF), fZ(0.5f), nBlend(BLEND_DEFAULT)
{
    // The tables must start null: Parse deletes the old entry before it stores a letter, and the
    // destructor deletes all 256.
    std::memset(letters, 0, sizeof letters);
    std::memset(pre, 0, sizeof pre);
    std::memset(post, 0, sizeof post);
    // Without a name, a file description lends its own path; a description in memory is text and
    // not a path, so the name becomes empty.
    Load(description, size, name ? name : (size ? "" : description), bMipmap);
}

hgeFont::~hgeFont()
{
    for (hgeSprite* letter : letters)
        delete letter;
    if (hTexture)
        hge->Texture_Free(hTexture);
    // Last, because the texture is freed through the kit object.
    hge->Release();
}

void hgeFont::Load(const char* description, DWORD size, const char* name, bool bMipmap)
{
    if (!description)
        return;
    if (size) {
        Parse(description, size, name, bMipmap);
        return;
    }
    DWORD fileSize = 0;
    void* data = hge->Resource_Load(description, &fileSize);
    if (!data)
        return;
    Parse(static_cast<const char*>(data), fileSize, name, bMipmap);
    // Parse copies the lines into its own strings, so nothing refers to the data any more.
    hge->Resource_Free(data);
}

void hgeFont::Parse(const char* text, size_t size, const char* name, bool bMipmap)
{
    // Lines end in line feed or carriage return; empty lines are skipped.
    std::vector<std::string> lines;
    std::string line;
    size = strnlen(text, size); // a terminating zero ends the description
    // Runs one step past the end and feeds a line feed there, so a last line without a line ending
    // is stored too.
    for (size_t i = 0; i <= size; ++i) {
        char c = i < size ? text[i] : '\n';
        if (c == '\n' || c == '\r') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else
            line += c;
    }
    // The first line that is not empty must equal the header exactly; otherwise the font has no
    // letters, its height stays 0 and strings measure 0.
    if (lines.empty() || lines[0] != kHeader) {
        const std::string line = std::string("Font ") + (name ? name : "") + " has incorrect format.";
        hge->System_Log("%s", line.c_str());
        DataFault::Report(line);
        return;
    }
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        if (StartsWith(l, "Bitmap")) {
            // The first texture holds: one given to the constructor or loaded by an earlier line.
            // Letters take the texture known when their line is read, so this line has to come
            // before the letters.
            if (hTexture)
                continue;
            size_t eq = l.find('=');
            if (eq == std::string::npos)
                continue;
            char file[512] = {};
            if (std::sscanf(l.c_str() + eq + 1, " %511s", file) != 1)
                continue;
            // Relative to the folder of the font's own name.
            std::string path = name;
            size_t slash = path.find_last_of("\\/");
            // The name "fonts/a.fnt" with the file "a.png" gives "fonts/a.png"; a name without a
            // slash gives the file alone.
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + file;
            hTexture = hge->Texture_Load(path.c_str(), 0, bMipmap);
            if (!hTexture)
                return; // the letters read so far stay
        } else if (StartsWith(l, "Char")) {
            size_t at = l.find('=');
            if (at == std::string::npos)
                continue;
            at = SkipBlanks(l, at + 1);
            long code = 0;
            // The code is either one quoted character or a hexadecimal number: "A" in quotes and
            // 41 both give 65 (4 * 16 + 1).
            if (at < l.size() && l[at] == '"') {
                if (at + 2 >= l.size() || l[at + 2] != '"')
                    continue;
                code = (unsigned char)l[at + 1];
                at += 3;
            } else {
                size_t start = at;
                // Growth stops once the code is above 0xFFFF, so a long row of digits cannot
                // overflow; the remaining digits are still consumed and the line is dropped below.
                for (int d; at < l.size() && (d = HexDigit(l[at])) >= 0; ++at)
                    if (code <= 0xFFFF)
                        code = code * 16 + (d > 15 ? 15 : d);
                if (at == start)
                    continue;
            }
            if (code > 255)
                continue;
            int x, y, w, h, a, c;
            // A line without all six numbers would leave the letter half made: skip it.
            if (std::sscanf(l.c_str() + at, " , %d , %d , %d , %d , %d , %d", &x, &y, &w, &h, &a, &c) != 6)
                continue;
            // A second line for the same code replaces the first letter.
            delete letters[code];
            letters[code] = new hgeSprite(hTexture, float(x), float(y), float(w), float(h));
            pre[code] = float(a);
            post[code] = float(c);
            if (float(h) > fHeight)
                fHeight = float(h);
        }
    }
}

int hgeFont::LetterFor(unsigned char code) const
{
    if (letters[code])
        return code;
    return letters[(unsigned char)'?'] ? '?' : -1;
}

void hgeFont::DrawLetter(int letter, float* fx, float y)
{
    if (letter < 0)
        return;
    *fx += pre[letter] * fScale * fProportion;
    // The pen moves by pre before drawing and by width, post and tracking after. With pre 1, width
    // 10, post 2, tracking 0, scale 2 and proportion 1, the letter is drawn at x + 2 and the pen
    // ends at x + 26.
    letters[letter]->RenderEx(*fx, y, fRot, fScale * fProportion, fScale);
    *fx += (letters[letter]->GetWidth() + post[letter] + fTracking) * fScale * fProportion;
}

float hgeFont::AlignedStart(float x, int align, float lineWidth) const
{
    align &= HGETEXT_HORZMASK;
    if (align == HGETEXT_RIGHT)
        return x - lineWidth;
    if (align == HGETEXT_CENTER)
        return x - float(int(lineWidth / 2.0f));
    return x;
}

void hgeFont::Render(float x, float y, int align, const char* string)
{
    if (!string)
        return;
    // Each line is aligned by its own width, so only the text up to the next line feed is
    // measured, here and again after each feed.
    float fx = AlignedStart(x, align, GetStringWidth(string, false));
    for (; *string; ++string) {
        if (*string == '\n') {
            y += float(int(fHeight * fScale * fSpacing));
            fx = AlignedStart(x, align, GetStringWidth(string + 1, false));
        } else
            DrawLetter(LetterFor((unsigned char)*string), &fx, y);
    }
}

float hgeFont::PlainStringWidth(const char* string, bool bMultiline) const
{
    float w = 0;
    if (!string)
        return 0;
    while (*string) {
        float linew = 0;
        for (; *string && *string != '\n'; ++string) {
            int letter = LetterFor((unsigned char)*string);
            if (letter >= 0)
                linew += letters[letter]->GetWidth() + pre[letter] + post[letter] + fTracking;
        }
        if (!bMultiline)
            return linew * fScale * fProportion;
        if (linew > w)
            w = linew;
        // Skips a run of line ends at once; empty lines have no width and cannot change the
        // maximum.
        while (*string == '\n' || *string == '\r')
            ++string;
    }
    return w * fScale * fProportion;
}

float hgeFont::GetStringWidth(const char* string, bool bMultiline) const
{
    return PlainStringWidth(string, bMultiline);
}

void hgeFont::printf(float x, float y, int align, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, kBufferSize, format, args);
    va_end(args);
    buffer[kBufferSize - 1] = 0;
    Render(x, y, align, buffer);
}

void hgeFont::printfb(float x, float y, float w, float h, int align, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, kBufferSize, format, args);
    va_end(args);
    buffer[kBufferSize - 1] = 0;

    // Word wrap in place: a blank before a word that does not fit becomes a line feed; a
    // first word that does not fit breaks after itself unless it ends the text.
    int lines = 0;
    char* lineStart = buffer;
    char* word = buffer;
    char* prevBreak = nullptr;
    for (;;) {
        char* end = word;
        while (*end && *end != ' ' && *end != '\n')
            ++end;
        // The text is cut after this word for the measurement, so the width covers the line from
        // its start through the word; the character is put back at once.
        char saved = *end;
        *end = 0;
        float width = GetStringWidth(lineStart);
        *end = saved;
        if (width > w) {
            // With room for five equal letters, "aa bb cc" is too wide at "cc", so the blank
            // before it turns into a line feed and the next line starts at "cc".
            if (prevBreak) {
                *prevBreak = '\n';
                lineStart = prevBreak + 1;
                ++lines;
            } else if (*end) {
                *end = '\n';
                ++lines;
            }
        }
        if (*end == '\n') {
            ++lines;
            lineStart = word = end + 1;
            // A blank of the finished line must not serve as a break for the next one.
            prevBreak = nullptr;
            continue;
        }
        if (!*end) {
            ++lines;
            break;
        }
        prevBreak = end;
        word = end + 1;
    }

    float tx = x, ty = y;
    float textHeight = fHeight * fSpacing * fScale * float(lines);
    // Render aligns each line about the x it is given, so x moves to the right edge or the middle
    // of the box.
    switch (align & HGETEXT_HORZMASK) {
    case HGETEXT_RIGHT:
        tx += w;
        break;
    case HGETEXT_CENTER:
        tx += float(int(w / 2));
        break;
    default:
        break;
    }
    // Render ignores the vertical bits, so they are settled here. A box 100 high with text 40 high
    // moves y by 60 for bottom and 30 for middle; text taller than the box starts above it.
    switch (align & HGETEXT_VERTMASK) {
    case HGETEXT_BOTTOM:
        ty += h - textHeight;
        break;
    case HGETEXT_MIDDLE:
        ty += float(int((h - textHeight) / 2));
        break;
    default:
        break;
    }
    Render(tx, ty, align, buffer);
}

void hgeFont::SetColor(DWORD col)
{
    // Drawing does not read this copy, so the colour must also go to each sprite; scale, rotation
    // and tracking are read at each draw instead.
    dwCol = col;
    for (hgeSprite* letter : letters)
        if (letter)
            letter->SetColor(col);
}

void hgeFont::SetZ(float z)
{
    fZ = z;
    for (hgeSprite* letter : letters)
        if (letter)
            letter->SetZ(z);
}

void hgeFont::SetBlendMode(int blend)
{
    nBlend = blend;
    for (hgeSprite* letter : letters)
        if (letter)
            letter->SetBlendMode(blend);
}
