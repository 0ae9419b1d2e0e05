#pragma once
// Reading the engine's two logs back in tests: the kit log's lines and the rows of
// "Log.html" as "Level: text", in file order.

#include "Support/TempDir.h"

#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

inline std::vector<std::string> LogRows(const std::string& path)
{
    const std::string head = "\t\t<STRONG><FONT color=\"";
    const std::string end = "\t</FONT></TD>\n</TR>\n";
    std::string text = TempDir::Read(path);
    std::vector<std::string> rows;
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at)) {
        size_t label = text.find("\">", at) + 2;
        size_t colon = text.find(":</FONT>\n\t\t</STRONG></FONT>", label);
        size_t body = colon + std::string(":</FONT>\n\t\t</STRONG></FONT>").size();
        size_t stop = text.find(end, body);
        rows.push_back(text.substr(label, colon - label) + ": " + text.substr(body, stop - body));
        at = stop;
    }
    return rows;
}
