#pragma once
// The fake kit with textures of given sizes (loaded by name), a pointer that can be moved,
// and a window that can be active; hgeSprite and hgeAnimation draw through it. Optionally
// it loads resources from files, answers every random draw with its lower bound (recording
// the integer draws) and keeps texel pictures that Texture_Lock hands out.

#include "../Core/FakeKit.h"

#include <cstdio>

#include <map>
#include <string>
#include <utility>
#include <vector>

class SceneKit : public FakeKit
{
public:
    std::map<std::string, std::pair<int, int>> textureSizes; // file name -> width, height
    std::map<HTEXTURE, std::pair<int, int>> textures;
    std::vector<std::string> loads;
    std::vector<std::pair<float, float>> pointerMoves;
    bool active = true;
    bool fileResources = false;
    bool randomLowerBound = false;
    std::vector<std::pair<int, int>> randomInts;
    std::map<HTEXTURE, std::vector<DWORD>> texels; // A8R8G8B8, pitch = width
    struct SClip
    {
        int x, y, w, h;
    };
    std::vector<SClip> clips;

    HTEXTURE Texture_Load(const char* name, DWORD, bool) override
    {
        loads.push_back(name);
        auto found = textureSizes.find(name);
        if (found == textureSizes.end())
            return 0;
        HTEXTURE id = static_cast<HTEXTURE>(textures.size() + 1);
        textures[id] = found->second;
        return id;
    }
    int Texture_GetWidth(HTEXTURE tex, bool) override { return textures.count(tex) ? textures[tex].first : 0; }
    int Texture_GetHeight(HTEXTURE tex, bool) override { return textures.count(tex) ? textures[tex].second : 0; }
    bool System_IsActive() override { return active; }
    void Input_SetMousePos(float x, float y) override { pointerMoves.emplace_back(x, y); }

    void* Resource_Load(const char* name, DWORD* size) override
    {
        FILE* file = fileResources ? std::fopen(name, "rb") : nullptr;
        if (!file)
            return nullptr;
        std::vector<char> bytes;
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(file);
        char* data = new char[bytes.size() + 1];
        std::copy(bytes.begin(), bytes.end(), data);
        data[bytes.size()] = 0;
        if (size)
            *size = DWORD(bytes.size());
        return data;
    }
    void Gfx_SetClipping(int x, int y, int w, int h) override { clips.push_back({x, y, w, h}); }
    void Resource_Free(void* data) override { delete[] static_cast<char*>(data); }
    int Random_Int(int low, int high) override
    {
        randomInts.emplace_back(low, high);
        return randomLowerBound ? low : 0;
    }
    float Random_Float(float low, float) override { return randomLowerBound ? low : 0.0f; }
    // A new texture of that size, every texel the given colour.
    HTEXTURE AddTexels(int width, int height, DWORD colour)
    {
        HTEXTURE id = static_cast<HTEXTURE>(textures.size() + 1);
        textures[id] = {width, height};
        texels[id].assign(size_t(width) * size_t(height), colour);
        return id;
    }
    DWORD* Texture_Lock(HTEXTURE tex, bool, int left, int top, int width, int height) override
    {
        auto found = texels.find(tex);
        if (found == texels.end())
            return nullptr;
        const int w = textures[tex].first;
        if (!width || !height)
            left = top = 0;
        return found->second.data() + size_t(top) * size_t(w) + size_t(left);
    }
};
