#include "Quarnel/Saving/XMLDocument.h"

#include "Platform/PathResolver.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/StringUtils.h"
#include "Quarnel/Core/AtomicFile.h"

#include <tinyxml.h>

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace Quarnel {

namespace {

const char kIndentStep[] = "    ";

// TinyXML steps over a whole UTF-8 sequence at once, as long as its first byte says, so a
// sequence cut off by the end of the file takes it past the terminating zero and on through
// memory that is not the file's. Zeros behind the text stop it there: one more than the
// longest step.
const size_t kParsePadding = 5;

// TinyXML parses, copies and frees a tree by recursion, one call per level: a file nested
// tens of thousands of levels deep overflows the stack. Real files are a handful of levels
// deep; a document deeper than this is taken as damaged before TinyXML sees it.
const int kMaxElementDepth = 512;

// Steps past the first occurrence of end at or after at; the text's end when there is none.
size_t SkipPast(const std::string& text, size_t at, const char* end)
{
    size_t found = text.find(end, at);
    return found == std::string::npos ? text.size() : found + std::strlen(end);
}

// The parser's own tests of a byte: any byte from 127 up is a letter to it.
bool IsParserSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsNameStart(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalpha(u) || c == '_';
}

bool StartsWithNoCase(const std::string& text, size_t at, const char* word)
{
    size_t length = std::strlen(word);
    if (text.size() - at < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// Steps over an element's start tag from its '<': quotes hold '>' and "/>". Where the
// parser would read the tag otherwise, it stops with an error there. Tells whether the tag
// closes its element at once.
size_t SkipStartTag(const std::string& text, size_t at, bool& closed)
{
    char quote = 0;
    for (size_t p = at + 1; p < text.size(); ++p) {
        if (quote) {
            if (text[p] == quote)
                quote = 0;
        } else if (text[p] == '"' || text[p] == '\'') {
            quote = text[p];
        } else if (text[p] == '>') {
            closed = text[p - 1] == '/';
            return p + 1;
        }
    }
    closed = false;
    return text.size();
}

// Steps over "<?xml ...>" as the parser reads it: only the values of the three attributes
// it knows are quoted; any other word ends at blank space or '>'. npos where it stops with
// an error.
size_t SkipDeclaration(const std::string& text, size_t at)
{
    size_t p = at + 5;
    const size_t n = text.size();
    while (p < n) {
        if (text[p] == '>')
            return p + 1;
        while (p < n && IsParserSpace(text[p]))
            ++p;
        if (p >= n)
            break;
        if (StartsWithNoCase(text, p, "version") || StartsWithNoCase(text, p, "encoding") ||
            StartsWithNoCase(text, p, "standalone")) {
            while (p < n && !IsParserSpace(text[p]) && text[p] != '=' && text[p] != '>' && text[p] != '/')
                ++p;
            while (p < n && IsParserSpace(text[p]))
                ++p;
            if (p >= n || text[p] != '=')
                return std::string::npos;
            ++p;
            while (p < n && IsParserSpace(text[p]))
                ++p;
            if (p < n && (text[p] == '"' || text[p] == '\'')) {
                size_t end = text.find(text[p], p + 1);
                if (end == std::string::npos)
                    return std::string::npos;
                p = end + 1;
            } else {
                for (; p < n && !IsParserSpace(text[p]) && text[p] != '/' && text[p] != '>'; ++p)
                    if (text[p] == '"' || text[p] == '\'')
                        return std::string::npos;
            }
        } else {
            while (p < n && text[p] != '>' && !IsParserSpace(text[p]))
                ++p;
        }
    }
    return n;
}

// Whether the elements of the text nest deeper than the limit, counted node by node as
// TinyXML reads them. Where the parser would stop with an error the count stops too: the
// parser goes no deeper than the count up to there.
bool IsNestedTooDeep(const std::string& text)
{
    int depth = 0;
    size_t at = text.find('<');
    while (at < text.size()) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (StartsWithNoCase(text, at, "<?xml")) {
            at = SkipDeclaration(text, at);
        } else if (text.compare(at, 4, "<!--") == 0) {
            at = SkipPast(text, at + 4, "-->");
        } else if (text.compare(at, 9, "<![CDATA[") == 0) {
            at = SkipPast(text, at + 9, "]]>");
        } else if (next == '/') {
            if (depth > 0)
                --depth;
            at = SkipPast(text, at + 2, ">");
        } else if (IsNameStart(next)) {
            bool closed = false;
            at = SkipStartTag(text, at, closed);
            if (!closed && ++depth > kMaxElementDepth)
                return true;
        } else {
            at = SkipPast(text, at + 1, ">"); // "<!DOCTYPE", "<?other" and the like
        }
        if (at == std::string::npos)
            break;
        at = text.find('<', at);
    }
    return false;
}

// Parses the file as TinyXML's own file loader does (line ends made "\n", the same error
// ids), but from a buffer padded with zeros.
bool ParseFile(const std::string& path, TiXmlDocument& document)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    std::string bytes;
    char chunk[16384];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (bytes.empty()) {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    std::string text;
    text.reserve(bytes.size() + kParsePadding);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            text += bytes[i];
        }
    }
    if (IsNestedTooDeep(text)) {
        document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    text.append(kParsePadding, '\0');
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

// Appends text with the characters in special replaced by their escapes; the runs
// between them go in whole.
template <typename Escape>
void AppendEscaped(const std::string& text, const char* special, Escape escape, std::string& out)
{
    size_t start = 0;
    for (size_t at = text.find_first_of(special); at != std::string::npos; at = text.find_first_of(special, start)) {
        out.append(text, start, at - start);
        out += escape(text[at]);
        start = at + 1;
    }
    out.append(text, start, std::string::npos);
}

void AppendText(const std::string& text, bool forFile, std::string& out)
{
    if (!forFile) {
        out += text;
        return;
    }
    AppendEscaped(
        text, "&<\n",
        [](char c) -> const char* {
            switch (c) {
            case '&':
                return "&amp;";
            case '<':
                return "&lt;";
            default:
                return "\r\n"; // files are Windows text files: every line feed is stored as CR LF
            }
        },
        out);
}

void AppendAttributeValue(const std::string& value, bool forFile, std::string& out)
{
    if (!forFile) {
        out += value;
        return;
    }
    // The parser normalises raw line ends and keeps no tab distinction a reader can rely
    // on; as character references they come back exactly, so the integrity value computed
    // over the tree still matches after a reload.
    AppendEscaped(
        value, "&<\"\r\n\t",
        [](char c) -> const char* {
            switch (c) {
            case '&':
                return "&amp;";
            case '<':
                return "&lt;";
            case '"':
                return "&quot;";
            case '\r':
                return "&#13;";
            case '\n':
                return "&#10;";
            default:
                return "&#9;";
            }
        },
        out);
}

void ConvertTiXmlElement(const TiXmlElement& source, XMLDocument::XMLElement& target)
{
    const TiXmlNode* first = source.FirstChild();
    if (first && first->ToText())
        target.SetText(first->Value());
    for (const TiXmlAttribute* a = source.FirstAttribute(); a; a = a->Next())
        target.AddAttribute(a->Name(), a->Value());
    for (const TiXmlElement* child = source.FirstChildElement(); child; child = child->NextSiblingElement()) {
        auto element = std::make_shared<XMLDocument::XMLElement>(child->Value());
        ConvertTiXmlElement(*child, *element);
        target.AddChild(element);
    }
}

// Makes every folder on the way to the file; failures show up when the file is written.
void CreateFolders(const std::string& path)
{
    size_t last = path.rfind('/');
    if (last == std::string::npos || last == 0)
        return;
    for (size_t slash = path.find('/', 1); slash != std::string::npos && slash <= last;
         slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0777);
}

} // namespace

XMLDocument::XMLAttribute::XMLAttribute(const std::string& name, const std::string& value)
    : m_name(name), m_value(value)
{
}

std::string XMLDocument::XMLAttribute::GetString() const
{
    return m_name + "=\"" + m_value + "\"";
}

XMLDocument::XMLElement::XMLElement(const std::string& name) : m_name(name) {}

void XMLDocument::XMLElement::AddChild(const std::shared_ptr<XMLElement>& child)
{
    m_children.push_back(child);
}

void XMLDocument::XMLElement::AddElement(XMLElement* element)
{
    m_children.push_back(std::shared_ptr<XMLElement>(element));
}

void XMLDocument::XMLElement::AddAttribute(const std::string& name, const std::string& value)
{
    m_attributes.push_back(std::make_shared<XMLAttribute>(name, value));
}

void XMLDocument::XMLElement::AppendAttribute(const std::shared_ptr<XMLAttribute>& attribute)
{
    m_attributes.push_back(attribute);
}

std::shared_ptr<XMLDocument::XMLAttribute> XMLDocument::XMLElement::FindAttribute(const std::string& name) const
{
    for (const auto& attribute : m_attributes)
        if (attribute->GetName() == name)
            return attribute;
    return nullptr;
}

XMLDocument::XMLAttribute* XMLDocument::XMLElement::GetAttribute(const std::string& name) const
{
    return FindAttribute(name).get();
}

bool XMLDocument::XMLElement::HasAttribute(const std::string& name) const
{
    return FindAttribute(name) != nullptr;
}

std::vector<XMLDocument::XMLAttribute*> XMLDocument::XMLElement::GetAttributes() const
{
    std::vector<XMLAttribute*> result;
    result.reserve(m_attributes.size());
    for (const auto& attribute : m_attributes)
        result.push_back(attribute.get());
    return result;
}

std::vector<XMLDocument::XMLElement*> XMLDocument::XMLElement::GetElements() const
{
    std::vector<XMLElement*> result;
    result.reserve(m_children.size());
    for (const auto& child : m_children)
        result.push_back(child.get());
    return result;
}

std::string XMLDocument::XMLElement::GetString(const std::string& indent) const
{
    std::string out;
    AppendString(indent, false, out);
    return out;
}

void XMLDocument::XMLElement::AppendString(const std::string& indent, bool forFile, std::string& out) const
{
    const char* lineEnd = forFile ? "\r\n" : "\n";
    out += indent;
    out += '<';
    out += m_name;
    for (const auto& attribute : m_attributes) {
        out += ' ';
        out += attribute->GetName();
        out += "=\"";
        AppendAttributeValue(attribute->GetValue(), forFile, out);
        out += '"';
    }
    if (m_text.empty() && m_children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    if (!m_text.empty())
        AppendText(m_text, forFile, out);
    else
        out += lineEnd;
    if (!m_children.empty()) {
        std::string childIndent = indent + kIndentStep;
        for (const auto& child : m_children) {
            child->AppendString(childIndent, forFile, out);
            out += lineEnd;
        }
    }
    if (m_text.empty())
        out += indent;
    out += "</";
    out += m_name;
    out += '>';
}

XMLDocument::XMLDocument(const std::string& rootName) : m_root(std::make_shared<XMLElement>(rootName)) {}

XMLDocument::~XMLDocument() = default;

bool XMLDocument::Load(const std::string& path)
{
    TiXmlDocument document;
    bool parsed = ParseFile(ResolvePath(path), document);
    m_errorId = document.ErrorId();
    if (!parsed)
        return false;
    const TiXmlElement* first = document.RootElement();
    if (!first)
        return false;
    auto root = std::make_shared<XMLElement>(first->Value());
    ConvertTiXmlElement(*first, *root);
    m_root = root;
    return true;
}

std::string XMLDocument::GetFileText() const
{
    std::string out;
    m_root->AppendString(std::string(), true, out);
    return out;
}

bool XMLDocument::Save(const std::string& path) const
{
    std::string target = path;
    MakeAbsolutePath(target);
    // The file a load of the same name finds, whatever the letter case on disk.
    target = ResolveWritePath(target);
    CreateFolders(target);
    std::string error;
    if (!WriteFileAtomically(target, GetFileText(), &error)) {
        CGameLog::Error("Cannot save XML file {} ({})", {target, error});
        return false;
    }
    return true;
}

} // namespace Quarnel
