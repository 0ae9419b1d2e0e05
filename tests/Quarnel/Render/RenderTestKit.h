#pragma once
// A kit object for the render tests, put in place of the process's kit (HelperKit): its
// textures are real CPU copies on a graphics object that draws nothing, resources are read
// from disk through the path resolver, and it records texture loads and frees and clipping
// calls. A temporary "Log.html" collects the game log, whose rows can be read back.

#include "Kit/GL/Graphics.h"
#include "Kit/GL/RecordingRenderDevice.h"
#include "Kit/HelperKit.h"
#include "Kit/RecordingHge.h"
#include "Platform/PathResolver.h"
#include "Quarnel/Core/GameLog.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>

class RenderTestKit : public RecordingHge
{
public:
    RenderTestKit()
    {
        GraphicsServices services;
        services.loadResource = [](const char* name, DWORD* size) { return ReadFile(name, size); };
        services.freeResource = [](void* data) { delete[] static_cast<char*>(data); };
        services.postError = [this](const std::string& text) { errors.push_back(text); };
        m_graphics = std::make_unique<Graphics>(services);
        m_graphics->InitiateWithDevice(std::make_unique<RecordingRenderDevice>(), GraphicsSettings());
        gfx = m_graphics.get();
    }

    void* Resource_Load(const char* filename, DWORD* size) override { return ReadFile(filename, size); }
    // Loads and frees come from the preloader's thread too: their records are locked.
    HTEXTURE Texture_Load(const char* filename, DWORD size, bool bMipmap) override
    {
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard<std::mutex> lock(m_recordLock);
            textureLoads.push_back(size ? "(memory)" : filename);
            hook = beforeTextureLoad;
        }
        if (hook && !size)
            hook(filename);
        return gfx->Texture_Load(filename, size, bMipmap);
    }
    void Texture_Free(HTEXTURE tex) override
    {
        {
            std::lock_guard<std::mutex> lock(m_recordLock);
            textureFrees.push_back(tex);
        }
        RecordingHge::Texture_Free(tex);
    }
    void Gfx_SetClipping(int x, int y, int w, int h) override
    {
        clippings.push_back({x, y, w, h});
        RecordingHge::Gfx_SetClipping(x, y, w, h);
    }

    // A texture of the given pixels (0xAARRGGBB, top row first).
    HTEXTURE MakeTexture(int w, int h, const std::vector<DWORD>& pixels)
    {
        HTEXTURE tex = Texture_Create(w, h);
        DWORD* p = Texture_Lock(tex, false, 0, 0, 0, 0);
        for (size_t i = 0; i < pixels.size(); ++i)
            p[i] = pixels[i];
        Texture_Unlock(tex);
        return tex;
    }
    std::vector<DWORD> Pixels(HTEXTURE tex)
    {
        int w = Texture_GetWidth(tex, true), h = Texture_GetHeight(tex, true);
        DWORD* p = Texture_Lock(tex, true, 0, 0, 0, 0);
        std::vector<DWORD> pixels(p, p + size_t(w) * size_t(h));
        Texture_Unlock(tex);
        return pixels;
    }

    std::vector<std::vector<int>> clippings;
    std::vector<HTEXTURE> textureFrees;
    std::vector<std::string> errors;
    // Runs on the loading thread before a file's texture is read and decoded (a test holds
    // a decode there); set it while no load runs.
    std::function<void(const std::string& file)> beforeTextureLoad;

private:
    static void* ReadFile(const char* name, DWORD* size)
    {
        std::string path = ResolvePath(name);
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return nullptr;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            return nullptr;
        std::fseek(f, 0, SEEK_END);
        long n = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        char* data = new char[size_t(n > 0 ? n : 1)];
        size_t got = std::fread(data, 1, size_t(n), f);
        std::fclose(f);
        if (size)
            *size = DWORD(got);
        return data;
    }

    std::unique_ptr<Graphics> m_graphics;
    std::mutex m_recordLock;
};

// The kit above in place of the process's kit, and the game log in a temporary folder.
class RenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HelperKit::Substitute(&kit);
        CGameLog& log = CGameLog::Instance();
        log.SetDescriptionSource(
            [] { return CGameLog::SDescription{"HOST", "TestOS", "English", "CPU", "None", "1"}; });
        log.SetPath(dir / "Log.html");
        log.WriteSessionHeader();
    }
    void TearDown() override
    {
        HelperKit::Substitute(nullptr);
        CGameLog::Instance().SetDescriptionSource({});
        CGameLog::Instance().SetPath("");
    }

    struct Row
    {
        std::string level, text;
        bool operator==(const Row& o) const { return level == o.level && text == o.text; }
    };
    // The rows written since SetUp, in order.
    std::vector<Row> Rows() const
    {
        static const std::string kLabelEnd = ":</FONT>\n\t\t</STRONG></FONT>";
        static const std::string kRowEnd = "\t</FONT></TD>\n</TR>\n";
        std::string page = TempDir::Read(dir / "Log.html");
        std::vector<Row> rows;
        for (size_t at = page.find(kLabelEnd); at != std::string::npos; at = page.find(kLabelEnd, at)) {
            size_t start = page.rfind(">", at) + 1;
            std::string level = page.substr(start, at - start);
            at += kLabelEnd.size();
            size_t end = page.find(kRowEnd, at);
            rows.push_back({level, page.substr(at, end - at)});
        }
        return rows;
    }

    TempDir dir;
    RenderTestKit kit;
};

// Texts for a failure message.
inline std::string Joined(const std::vector<std::string>& texts)
{
    std::string out;
    for (const std::string& s : texts)
        out += "[" + s + "]";
    return out;
}
