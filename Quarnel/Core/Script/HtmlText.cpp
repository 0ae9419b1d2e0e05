/*
 * Both helpers build a new string in one left-to-right pass, so text they have written is not
 * processed again.
 */
#include "Quarnel/Core/Script/HtmlText.h"

#include <cctype>

std::string EscapeHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string ReplaceAllNoCase(const std::string& text, const std::string& from, const std::string& to)
{
    // An empty pattern would match without advancing pos, and the loop would not end.
    if (from.empty())
        return text;
    auto matchesAt = [&](size_t pos) {
        for (size_t i = 0; i < from.size(); ++i) {
            // std::tolower is undefined for negative values other than EOF, hence the unsigned
            // char.
            unsigned char a = static_cast<unsigned char>(text[pos + i]);
            unsigned char b = static_cast<unsigned char>(from[i]);
            if (std::tolower(a) != std::tolower(b))
                return false;
        }
        return true;
    };
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        // The length test comes first to keep matchesAt inside the text. Replacing "aa" by "b" in
        // "aaa" gives "ba".
        if (pos + from.size() <= text.size() && matchesAt(pos)) {
            out += to;
            pos += from.size();
        } else {
            out += text[pos++];
        }
    }
    return out;
}
