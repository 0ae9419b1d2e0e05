#pragma once
// The fake kit with textures of given sizes (loaded by name), a pointer that can be moved,
// and a window that can be active; hgeSprite and hgeAnimation draw through it.

#include "../Core/FakeKit.h"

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
};
