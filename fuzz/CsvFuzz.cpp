// CCSVData over arbitrary bytes: line splitting, quoted cells and the "\n" unescaping.
#include "Quarnel/Saving/CSVData.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    CCSVData table;
    table.LoadFromText(text);
    // One row per line, the last one counted with or without its line feed.
    size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n')
        lines++;
    if (table.GetRowCount() != lines)
        std::abort();
    for (size_t row = 0; row < table.GetRowCount(); row++)
        if (!table.HasCell(row, 0) || table.HasCell(row, table.GetMaxColumns()))
            std::abort();
    return 0;
}
