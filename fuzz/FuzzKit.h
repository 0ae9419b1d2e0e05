#pragma once
// What the kit's readers need around them in a fuzz target: a kit object whose graphics draw
// nothing, whose resources are read from disk through the path resolver, and whose log is
// kept only for the current input. Put in place with HelperKit::Substitute.

#include "Kit/GL/Graphics.h"
#include "Kit/GL/RenderDevice.h"
#include "Kit/HelperKit.h"
#include "Kit/RandomGenerator.h"
#include "Platform/PathResolver.h"
#include "tests/Kit/RecordingHge.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class FuzzRenderDevice : public IRenderDevice
{
public:
    bool Initiate(int, int, std::string*) override { return true; }
    int MaxSimultaneousTextures() const override { return 8; }
    void UploadTexture(HTEXTURE, int, int, const DWORD*, bool) override {}
    void DeleteTexture(HTEXTURE) override {}
    bool CreateTarget(HTARGET, HTEXTURE, int, int) override { return true; }
    void DeleteTarget(HTARGET) override {}
    void SetRenderTarget(HTARGET, int, int) override {}
    void Clear(DWORD) override {}
    void Draw(const D3DStateShadow&, int, const hgeVertex* v, int n) override
    {
        // Touch every vertex so a bad count shows under the sanitizer.
        volatile float sum = 0;
        for (int i = 0; i < n * 4 && v; ++i)
            sum = sum + v[i].x;
    }
    void ReadFrame(std::vector<DWORD>* pixels) override { pixels->assign(1, 0); }
    void Submit() override {}
    void WaitIdle() override {}
    void Present(int, int, float, float, float) override {}
};

class FuzzKit : public RecordingHge
{
public:
    FuzzKit() : m_graphics(Services())
    {
        GraphicsSettings settings;
        settings.screenWidth = 1024;
        settings.screenHeight = 768;
        m_graphics.InitiateWithDevice(std::make_unique<FuzzRenderDevice>(), settings);
        gfx = &m_graphics;
        HelperKit::Substitute(this);
    }
    ~FuzzKit() { HelperKit::Substitute(nullptr); }

    // Forget what the previous input left behind.
    void NextInput()
    {
        quads.clear();
        logLines.clear();
        textureLoads.clear();
        m_random.Random_Seed(1);
    }

    // Relative names start from this folder, as the game's start from its own.
    void SetFolder(const std::string& folder) { m_folder = folder; }

    void* Resource_Load(const char* filename, DWORD* size) override
    {
        std::string name = filename ? filename : "";
        if (!name.empty() && name[0] != '/' && !m_folder.empty())
            name = m_folder + "/" + name;
        // As the kit's store: only regular files load (a folder opens, but has no size).
        const std::string path = ResolvePath(name);
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return nullptr;
        return RecordingHge::Resource_Load(path.c_str(), size);
    }
    // As the kit makes a name a path: from the folder relative names start from.
    char* Resource_MakePath(const char* filename) override
    {
        std::string name = filename ? filename : "";
        m_madePath = !name.empty() && name[0] != '/' && !m_folder.empty() ? m_folder + "/" + name : name;
        return &m_madePath[0];
    }
    void Random_Seed(int seed) override { m_random.Random_Seed(seed); }
    int Random_Int(int min, int max) override { return m_random.Random_Int(min, max); }
    float Random_Float(float min, float max) override { return m_random.Random_Float(min, max); }

private:
    GraphicsServices Services()
    {
        GraphicsServices s;
        s.loadResource = [this](const char* name, DWORD* size) { return Resource_Load(name, size); };
        s.freeResource = [this](void* data) { Resource_Free(data); };
        s.log = [this](const std::string& line) { logLines.push_back(line); };
        s.postError = [this](const std::string& line) { logLines.push_back(line); };
        return s;
    }

    Graphics m_graphics;
    RandomGenerator m_random;
    std::string m_folder;
    std::string m_madePath;
};

// A folder of this process's own (memory-backed where there is one) that the target works in.
inline std::string FuzzFolder(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    std::string folder = base + "/quarnel-" + name + "-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    return folder;
}

inline bool WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fwrite(data, 1, size, file);
    return std::fclose(file) == 0;
}
