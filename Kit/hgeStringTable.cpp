#include "Kit/hgeStringTable.h"

#include "Kit/DataFault.h"
#include "Kit/HelperKit.h"

#include <cstring>
#include <mutex>

namespace {

const char kHeader[] = "[HGESTRINGTABLE]";

std::mutex g_hooksMutex;
hgeStringTable::Loader g_loader;
hgeStringTable::Logger g_logger;

void Log(const std::string& line);

// The kit's resource loader, so packs are searched as for every other kit resource; the
// kit reports a file it cannot read in its own log.
bool LoadThroughKit(const std::string& filename, std::vector<char>& bytes)
{
    HGE* kit = HelperKit::Acquire();
    DWORD size = 0;
    void* data = kit->Resource_Load(filename.c_str(), &size);
    if (data) {
        const char* begin = static_cast<const char*>(data);
        bytes.assign(begin, begin + size);
        kit->Resource_Free(data);
    }
    kit->Release();
    return data != nullptr;
}

void Log(const std::string& line)
{
    hgeStringTable::Logger logger;
    {
        std::lock_guard<std::mutex> lock(g_hooksMutex);
        logger = g_logger;
    }
    if (logger) {
        logger(line);
        return;
    }
    HGE* kit = HelperKit::Acquire();
    kit->System_Log("%s", line.c_str());
    kit->Release();
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

void hgeStringTable::SetResourceLoader(Loader loader)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_loader = std::move(loader);
}

void hgeStringTable::SetLogger(Logger logger)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_logger = std::move(logger);
}

hgeStringTable::hgeStringTable(const char* filename)
{
    std::string name = filename ? filename : "";
    Loader loader;
    {
        std::lock_guard<std::mutex> lock(g_hooksMutex);
        loader = g_loader;
    }
    std::vector<char> bytes;
    bool loaded = loader ? loader(name, bytes) : LoadThroughKit(name, bytes);
    if (!loaded)
        return; // the loader reports what it could not read
    Parse(bytes.data(), bytes.size(), name.c_str());
}

hgeStringTable::~hgeStringTable()
{
    while (m_head) {
        NamedString* next = m_head->next;
        delete m_head;
        m_head = next;
    }
}

char* hgeStringTable::GetString(const char* name)
{
    if (!name)
        return nullptr;
    for (NamedString* entry = m_head; entry; entry = entry->next)
        if (entry->name == name)
            return entry->text.get();
    return nullptr;
}

void hgeStringTable::AddString(const char* name, const char* text)
{
    Push(name ? name : "", text ? text : "");
}

void hgeStringTable::Push(const std::string& name, const std::string& text)
{
    auto* entry = new NamedString(); // owned by the list, freed in the destructor
    entry->name = name.substr(0, kMaxNameLength);
    entry->text.reset(new char[text.size() + 1]);
    std::memcpy(entry->text.get(), text.c_str(), text.size() + 1);
    entry->next = m_head;
    m_head = entry;
}

void hgeStringTable::Parse(const char* data, size_t size, const char* filename)
{
    const char* p = data;
    const char* end = data + size;
    auto fault = [&]() {
        std::string line = std::string("String table ") + filename + " has incorrect format.";
        Log(line);
        DataFault::Report(line);
    };
    auto skipSpace = [&]() {
        while (p < end && IsSpace(*p))
            p++;
    };
    // Steps over white space and then c; a fault when anything else comes first.
    auto expectAfterSpace = [&](char c) {
        skipSpace();
        if (p >= end || *p != c) {
            fault();
            return false;
        }
        p++;
        return true;
    };

    size_t headerLength = sizeof kHeader - 1;
    if (size < headerLength || std::memcmp(p, kHeader, headerLength) != 0) {
        fault();
        return;
    }
    p += headerLength;
    // The rest of the header line may hold nothing but white space.
    while (p < end && !IsLineBreak(*p)) {
        if (!IsSpace(*p)) {
            fault();
            return;
        }
        p++;
    }

    for (;;) {
        skipSpace();
        if (p >= end)
            return;
        if (*p == ';') {
            while (p < end && *p != '\n')
                p++;
            continue;
        }

        const char* nameStart = p;
        while (p < end && *p != '=' && !IsSpace(*p))
            p++;
        std::string name(nameStart, p);
        if (!expectAfterSpace('=') || !expectAfterSpace('"'))
            return;

        std::string text;
        auto append = [&](char c) {
            if (text.size() < kMaxTextLength)
                text += c;
        };
        while (p < end && *p != '"') {
            if (IsLineBreak(*p)) {
                // A line break and the white space on both sides of it make one space.
                while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
                    text.pop_back();
                skipSpace();
                append(' ');
                continue;
            }
            if (*p == '\\' && p + 1 < end) {
                p++;
                append(*p == 'n' ? '\n' : *p);
                p++;
                continue;
            }
            append(*p++);
        }
        if (p < end)
            p++; // the closing quote; a text cut by the end of the file is kept as read
        Push(name, text);
    }
}
