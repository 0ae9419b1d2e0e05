#pragma once
// The shared parts of the build-time tools that write pictures as C++ headers: the words of
// a picture as an array body, and the tool's main around the text it makes.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace GeneratedHeader {

// "{", the words as 0x%08X, eight to a line, "\n};\n".
inline std::string WordArray(const std::vector<uint32_t>& words)
{
    std::string text = "{";
    for (size_t p = 0; p < words.size(); ++p) {
        char word[24];
        std::snprintf(word, sizeof word, "%s0x%08X", p == 0 ? "\n    " : p % 8 ? ", " : ",\n    ", unsigned(words[p]));
        text += word;
    }
    return text + "\n};\n";
}

// The main of a tool called as "<tool> <output header>": writes the text made, returns the
// exit status (2 for a wrong call, 1 when the header cannot be written).
inline int Main(int argc, char** argv, const char* tool, const std::function<std::string()>& make)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output header>\n", tool);
        return 2;
    }
    const std::string text = make();
    FILE* file = std::fopen(argv[1], "wb");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, argv[1]);
        return 1;
    }
    return 0;
}

} // namespace GeneratedHeader
