#pragma once
// The in-memory tree of every XML file the engine reads or writes. Files are parsed with
// TinyXML and written by our own serializer, whose layout is fixed: no declaration, four
// spaces per nesting level, "/>" for an element without text and children, CR LF line
// ends. XMLElement::GetString gives the same layout unescaped and with LF line ends; the
// player files' integrity values are computed over it, so it must not change.
//
// Elements and attributes are shared-owned; all text is bytes, never converted. Not
// thread-safe; the engine uses it on the main thread. Not visible to scripts.

#include <boost/noncopyable.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Quarnel {

class XMLDocument : boost::noncopyable
{
public:
    class XMLAttribute
    {
    public:
        XMLAttribute(const std::string& name, const std::string& value);

        const std::string& GetName() const { return m_name; }
        const std::string& GetValue() const { return m_value; }
        void SetValue(const std::string& value) { m_value = value; }
        // name="value", unescaped.
        std::string GetString() const;

    private:
        std::string m_name;
        std::string m_value;
    };

    class XMLElement
    {
    public:
        explicit XMLElement(const std::string& name);

        const std::string& GetName() const { return m_name; }
        void SetName(const std::string& name) { m_name = name; }
        const std::string& GetText() const { return m_text; }
        void SetText(const std::string& text) { m_text = text; }

        void AddChild(const std::shared_ptr<XMLElement>& child);
        // Takes ownership of element (allocated with new) and appends it.
        void AddElement(XMLElement* element);
        // Appends without looking for an attribute of the same name.
        void AddAttribute(const std::string& name, const std::string& value);
        void AppendAttribute(const std::shared_ptr<XMLAttribute>& attribute);

        // The first attribute of that name in insertion order, or null.
        std::shared_ptr<XMLAttribute> FindAttribute(const std::string& name) const;
        XMLAttribute* GetAttribute(const std::string& name) const;
        bool HasAttribute(const std::string& name) const;

        std::vector<XMLAttribute*> GetAttributes() const;
        std::vector<XMLElement*> GetElements() const;
        const std::vector<std::shared_ptr<XMLElement>>& GetChildren() const { return m_children; }

        // This element and its subtree in the file layout, every line begun with indent
        // plus four spaces per level, LF line ends, no escaping, no final line end.
        std::string GetString(const std::string& indent) const;

    private:
        friend class XMLDocument;

        // The serializer: escaped with CR LF line ends for files, plain with LF otherwise.
        void AppendString(const std::string& indent, bool forFile, std::string& out) const;

        std::string m_name;
        std::string m_text;
        std::vector<std::shared_ptr<XMLAttribute>> m_attributes;
        std::vector<std::shared_ptr<XMLElement>> m_children;
    };

    explicit XMLDocument(const std::string& rootName);
    virtual ~XMLDocument();

    // Parses the file (read through the path resolver). On success the root is replaced by
    // the file's first element and true comes back; on failure (missing, not well formed,
    // no element, elements nested hundreds of levels deep: a damaged file) the tree is kept
    // and false comes back. The error id is TinyXML's number
    // for this load either way (2: the file did not open).
    bool Load(const std::string& path);

    // Writes the tree to path; a path not starting with "/" or "\" is taken from the
    // executable's folder, and missing folders are made. The file is replaced atomically:
    // after a crash or a failed write the old file is still there, whole. Returns false
    // (and writes an Error row to the game log) when the file could not be written.
    bool Save(const std::string& path) const;

    // The bytes Save writes: escaped, CR LF line ends.
    std::string GetFileText() const;

    XMLElement* GetRootElement() const { return m_root.get(); }
    std::shared_ptr<XMLElement> GetRootElementShared() const { return m_root; }
    int GetErrorId() const { return m_errorId; }

private:
    std::shared_ptr<XMLElement> m_root;
    int m_errorId = 0;
};

} // namespace Quarnel
