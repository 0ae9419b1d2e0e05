#include "Kit/IniFile.h"

#include "Platform/FileRead.h"
#include "Platform/PathResolver.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";

bool IsIniSpace(char c)
{
    // Windows also drops the old end-of-file mark (Ctrl+Z) with the white space.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsIniSpace(s[b]))
        ++b;
    while (e > b && IsIniSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The text of the file split into lines, with what is needed to write it back as it was.
struct IniText
{
    std::vector<std::string> lines; // without line ends
    std::string bom;
    bool crlf = true;
};

bool ReadIni(const std::string& path, IniText* text)
{
    // A folder of that name or a read error reads as no file: the defaults, never a throw.
    std::string data;
    if (Platform::ReadWholeFile(path, data) != Platform::EFileRead::kRead)
        return false;
    if (data.compare(0, 3, kUtf8Bom) == 0) {
        text->bom = kUtf8Bom;
        data.erase(0, 3);
    }
    size_t lf = data.find('\n');
    text->crlf = lf == std::string::npos || (lf > 0 && data[lf - 1] == '\r');
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = data.find('\n', pos);
        if (end == std::string::npos)
            end = data.size();
        std::string line = data.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text->lines.push_back(std::move(line));
        pos = end + 1;
    }
    return true;
}

bool WriteIni(const std::string& path, const IniText& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << text.bom;
    const char* eol = text.crlf ? "\r\n" : "\n";
    for (const std::string& line : text.lines)
        out << line << eol;
    return bool(out.flush());
}

// The section name of a header line "[name]", or false for any other line.
bool SectionOf(const std::string& line, std::string* name)
{
    std::string t = Trim(line);
    if (t.empty() || t[0] != '[')
        return false;
    size_t close = t.rfind(']');
    if (close == std::string::npos)
        return false;
    *name = Trim(t.substr(1, close - 1));
    return true;
}

// The key and raw value of a "key=value" line, or false for any other line.
bool KeyOf(const std::string& line, std::string* key, std::string* value)
{
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    *key = Trim(t.substr(0, eq));
    if (key->empty())
        return false;
    if (value)
        *value = t.substr(eq + 1);
    return true;
}

std::string CleanValue(const std::string& raw)
{
    std::string v = Trim(raw);
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    return v;
}

// Line range [begin, end) of the first section called name (begin is its header); false when absent.
bool FindSection(const IniText& text, const std::string& section, size_t* begin, size_t* end)
{
    std::string name;
    size_t i = 0;
    for (; i < text.lines.size(); ++i) {
        if (SectionOf(text.lines[i], &name) && PathResolver::EqualNoCase(name, section))
            break;
    }
    if (i == text.lines.size())
        return false;
    *begin = i;
    for (++i; i < text.lines.size() && !SectionOf(text.lines[i], &name); ++i) {
    }
    *end = i;
    return true;
}

bool FindKey(const IniText& text, size_t begin, size_t end, const std::string& name, size_t* line, std::string* key,
             std::string* value)
{
    for (size_t i = begin + 1; i < end; ++i) {
        if (KeyOf(text.lines[i], key, value) && PathResolver::EqualNoCase(*key, name)) {
            *line = i;
            return true;
        }
    }
    return false;
}

// Steps *i over leading white space and then an optional sign; true when the sign is a minus.
bool SkipSpaceAndSign(const std::string& s, size_t* i)
{
    while (*i < s.size() && IsIniSpace(s[*i]))
        ++*i;
    if (*i < s.size() && (s[*i] == '+' || s[*i] == '-'))
        return s[(*i)++] == '-';
    return false;
}

// atoi: optional sign and leading digits; 0 without digits; clamped on overflow.
int ParseInt(const std::string& s)
{
    size_t i = 0;
    const bool negative = SkipSpaceAndSign(s, &i);
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > (long long)INT_MAX + 1)
            v = (long long)INT_MAX + 1;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

// atof over the decimal form only, independent of the locale: the longest leading number.
double ParseFloat(const std::string& s)
{
    size_t i = 0;
    const bool negative = SkipSpaceAndSign(s, &i);
    size_t start = i, digits = 0;
    auto isDigit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    for (; isDigit(i); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; isDigit(i); ++i)
            ++digits;
    if (digits == 0)
        return 0.0;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t k = i + 1;
        bool neg = false;
        if (k < s.size() && (s[k] == '+' || s[k] == '-'))
            neg = s[k++] == '-';
        if (isDigit(k)) {
            negativeExponent = neg;
            for (i = k; isDigit(i); ++i) {
            }
        }
    }
    double v = 0.0;
    auto r = std::from_chars(s.data() + start, s.data() + i, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range)
        v = negativeExponent ? 0.0 : HUGE_VAL;
    return negative ? -v : v;
}

} // namespace

bool IniFile::Lookup(const char* section, const char* name, std::string* value) const
{
    if (m_fileName.empty() || !section || !name)
        return false;
    IniText text;
    if (!ReadIni(ResolvePath(m_fileName), &text))
        return false;
    size_t begin, end, line;
    std::string key, raw;
    if (!FindSection(text, section, &begin, &end) || !FindKey(text, begin, end, name, &line, &key, &raw))
        return false;
    *value = CleanValue(raw);
    return true;
}

void IniFile::SetString(const char* section, const char* name, const char* value)
{
    if (m_fileName.empty() || !section)
        return;
    // Rewrite the file that the reads find, so that a name in another case never splits
    // the settings over two files.
    std::string path = ResolvePath(m_fileName);
    IniText text;
    ReadIni(path, &text);

    size_t begin, end;
    bool hasSection = FindSection(text, section, &begin, &end);
    if (!name) {
        if (!hasSection)
            return;
        text.lines.erase(text.lines.begin() + begin, text.lines.begin() + end);
    } else {
        size_t line = 0;
        std::string key;
        bool hasKey = hasSection && FindKey(text, begin, end, name, &line, &key, nullptr);
        if (!value) {
            if (!hasKey)
                return;
            text.lines.erase(text.lines.begin() + line);
        } else if (hasKey) {
            text.lines[line] = key + "=" + value;
        } else if (hasSection) {
            // After the section's last line that is not blank, so the spacing before the next section stays.
            size_t at = end;
            while (at > begin + 1 && Trim(text.lines[at - 1]).empty())
                --at;
            text.lines.insert(text.lines.begin() + at, std::string(name) + "=" + value);
        } else {
            text.lines.push_back(std::string("[") + section + "]");
            text.lines.push_back(std::string(name) + "=" + value);
        }
    }
    WriteIni(path, text);
}

char* IniFile::GetString(const char* section, const char* name, const char* def_val)
{
    if (!Lookup(section, name, &m_buffer))
        m_buffer = def_val ? def_val : "";
    return m_buffer.data();
}

void IniFile::SetInt(const char* section, const char* name, int value)
{
    SetString(section, name, std::to_string(value).c_str());
}

int IniFile::GetInt(const char* section, const char* name, int def_val)
{
    std::string value;
    if (!Lookup(section, name, &value) || value.empty())
        return def_val;
    return ParseInt(value);
}

void IniFile::SetFloat(const char* section, const char* name, float value)
{
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof(buf) - 1, double(value), std::chars_format::fixed, 6);
    *r.ptr = '\0';
    SetString(section, name, buf);
}

float IniFile::GetFloat(const char* section, const char* name, float def_val)
{
    std::string value;
    if (!Lookup(section, name, &value) || value.empty())
        return def_val;
    return float(ParseFloat(value));
}
