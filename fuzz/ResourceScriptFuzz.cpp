// The kit's resource script over arbitrary bytes. The input is split at lines "--8<--" into
// up to four scripts in a folder of their own ("a.res", "B.res", "sub/c.res", "Sub/D.res"),
// so includes between them, in any spelling, loops included, are read as the game reads
// them; then every resource is made.
#include "FuzzKit.h"
#include "Kit/hgeResourceManager.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzKit kit;
    static const std::string folder = [] {
        std::string f = FuzzFolder("resfuzz");
        mkdir((f + "/sub").c_str(), 0700);
        return f;
    }();
    kit.SetFolder(folder);
    static const char* const names[] = {"a.res", "B.res", "sub/c.res", "sub/D.res"};
    kit.NextInput();

    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string cut = "\n--8<--\n";
    size_t at = 0;
    for (const char* name : names) {
        size_t end = input.find(cut, at);
        std::string part = at <= input.size() ? input.substr(at, end == std::string::npos ? std::string::npos : end - at) : "";
        WriteFile(folder + "/" + name, part.data(), part.size());
        at = end == std::string::npos ? input.size() + 1 : end + cut.size();
    }

    hgeResourceManager resources("a.res");
    resources.Precache(0);
    resources.Purge(0);
    return 0;
}
