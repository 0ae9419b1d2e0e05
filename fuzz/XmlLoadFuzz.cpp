// XMLDocument::Load over arbitrary file bytes: the parse, the conversion into the tree and
// both serializer forms of whatever loaded.
#include "Quarnel/Saving/XMLDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string InputPath()
{
    // Memory-backed when there is one: every input goes through a file.
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    return folder + "/quarnel-xmlfuzz-" + std::to_string(getpid()) + ".xml";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = InputPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Quarnel::XMLDocument document("Root");
    if (document.Load(path)) {
        std::string plain = document.GetRootElement()->GetString(std::string());
        std::string onDisk = document.GetFileText();
        if (plain.empty() || onDisk.size() < plain.size())
            std::abort();
    } else if (document.GetRootElement()->GetName() != "Root") {
        std::abort(); // a failed load must keep the tree
    }
    return 0;
}
