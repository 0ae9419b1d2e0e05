#pragma once
// The kit's string table: named strings read from a text file in the kit's format and
// looked up by exact name. The file's first line is "[HGESTRINGTABLE]"; then come entries
// name = "text" and comment lines starting with ";". Names end at "=" or white space and
// keep their first 64 characters. In a text a line break with the white space around it
// reads as one space, "\n" as a line feed and a backslash before any other character as
// that character; a text keeps at most 8191 characters.
//
// Later entries of the same name (and AddString) hide earlier ones. The file is read
// through the kit's resource loader (replaceable, for packs) and faults go to the kit's
// log function; both are process-wide. Returned pointers stay valid until the table goes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class hgeStringTable
{
public:
    // Reads a whole resource into bytes; false when it cannot be read.
    using Loader = std::function<bool(const std::string& filename, std::vector<char>& bytes)>;
    // Receives one finished kit log line.
    using Logger = std::function<void(const std::string& line)>;

    // Replace the defaults (the kit's Resource_Load, which searches the attached packs
    // first; the kit's System_Log). An empty function restores the default. The defaults
    // use the kit object, so tables are then read on the main thread.
    static void SetResourceLoader(Loader loader);
    static void SetLogger(Logger logger);

    // An empty table.
    hgeStringTable() = default;
    // Reads the file; a file that cannot be read gives an empty table, a fault in it keeps
    // the entries read before the fault (both reported to the kit's log).
    explicit hgeStringTable(const char* filename);
    hgeStringTable(const hgeStringTable&) = delete;
    hgeStringTable& operator=(const hgeStringTable&) = delete;
    ~hgeStringTable();

    // The text of name, or null.
    char* GetString(const char* name);
    // Puts a new entry in front of every older one of the same name.
    void AddString(const char* name, const char* text);

    // The entries read from bytes in the kit's format (what the constructor does with the
    // file's bytes); filename only names the file in the fault message.
    void Parse(const char* data, size_t size, const char* filename);

    static const size_t kMaxNameLength = 64;
    static const size_t kMaxTextLength = 8191;

private:
    struct NamedString
    {
        std::string name;
        std::unique_ptr<char[]> text;
        NamedString* next = nullptr;
    };

    void Push(const std::string& name, const std::string& text);

    NamedString* m_head = nullptr;
};
