#include "Quarnel/Saving/XMLDocument.h"

#include "Platform/PathResolver.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/StringUtils.h"
#include "Quarnel/Core/AtomicFile.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace Quarnel {

namespace {

const char kIndentStep[] = "    ";

// TinyXML steps over a whole UTF-8 sequence at once, as long as its first byte says, so a
// sequence cut off by the end of the file takes it past the terminating zero and on through
// memory that is not the file's. Zeros behind the text stop it there: one more than the
// longest step.
const size_t kParsePadding = 5;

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
