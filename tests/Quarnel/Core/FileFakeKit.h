#pragma once
// A fake kit that reads resource files from the current folder and makes a texture of
// every image file it can read; the kit's helper classes use it too.

#include "FakeKit.h"

#include "Support/TempDir.h"

#include <cstdio>
#include <string>

class FileFakeKit : public FakeKit
{
public:
    void* Resource_Load(const char* filename, DWORD* size) override
    {
        FILE* probe = std::fopen(filename, "rb");
        if (!probe)
            return nullptr;
        std::fclose(probe);
        std::string text = TempDir::Read(filename);
        char* data = new char[text.size() + 1];
        text.copy(data, text.size());
        if (size)
            *size = DWORD(text.size());
        return data;
    }
    void Resource_Free(void* res) override { delete[] static_cast<char*>(res); }
    HTEXTURE Texture_Load(const char* filename, DWORD, bool) override
    {
        FILE* probe = std::fopen(filename, "rb");
        if (!probe)
            return 0;
        std::fclose(probe);
        return ++lastTexture;
    }
    int Texture_GetWidth(HTEXTURE, bool) override { return 16; }
    int Texture_GetHeight(HTEXTURE, bool) override { return 16; }
    HTEXTURE lastTexture = 0;
};
