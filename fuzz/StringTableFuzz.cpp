// The kit's string-table parser over arbitrary bytes, with lookups of what it read.
#include "Kit/hgeStringTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        hgeStringTable::SetLogger([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    hgeStringTable table;
    table.Parse(reinterpret_cast<const char*>(data), size, "fuzz");
    table.AddString("KEY", "text");
    const char* text = table.GetString("KEY");
    if (!text || std::strcmp(text, "text") != 0)
        std::abort();
    return 0;
}
