#include "Quarnel/Core/ScriptUtilityFunctions.h"

#include <cctype>

namespace Quarnel {

std::vector<std::string> SplitAfterDelimiters(const std::string& text, const std::vector<std::string>& delimiters)
{
    std::vector<std::string> pieces;
    if (delimiters.empty())
        return pieces;
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    const std::string trimmed = text.substr(first, last - first);

    size_t position = 0;
    for (;;) {
        size_t bestAt = std::string::npos;
        size_t bestLength = 0;
        for (const std::string& delimiter : delimiters) {
            if (delimiter.empty())
                continue;
            const size_t at = trimmed.find(delimiter, position);
            if (at == std::string::npos)
                continue;
            if (at < bestAt || (at == bestAt && delimiter.size() > bestLength)) {
                bestAt = at;
                bestLength = delimiter.size();
            }
        }
        if (bestAt == std::string::npos)
            break;
        const size_t end = bestAt + bestLength;
        pieces.push_back(trimmed.substr(position, end - position));
        position = end;
    }
    if (position < trimmed.size())
        pieces.push_back(trimmed.substr(position));
    return pieces;
}

} // namespace Quarnel
