#pragma once
// A hidden SDL window with a GL 3.3 core context behind a Graphics object, for tests that
// draw and read the logical framebuffer back. The window is twice as wide as the logical
// screen unless another width is given. Needs SDL_VIDEODRIVER=offscreen (or a display).

#include "Kit/GL/Graphics.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class GlTestWindow
{
public:
    explicit GlTestWindow(int width = 64, int height = 64, GraphicsSettings settings = GraphicsSettings(),
                          int windowWidth = 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            m_error = SDL_GetError();
            return;
        }
        m_videoUp = true;
        m_width = width;
        m_height = height;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        // As the game's window: no depth or stencil buffer.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        m_window = SDL_CreateWindow("test", 0, 0, windowWidth ? windowWidth : width * 2, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_window) {
            m_error = SDL_GetError();
            return;
        }
        GraphicsServices services;
        services.postError = [this](const std::string& text) { errors.push_back(text); };
        services.log = [this](const std::string& text) { logs.push_back(text); };
        services.loadResource = [this](const char* name, DWORD* size) { return LoadFile(name, size); };
        services.freeResource = [](void* data) { delete[] static_cast<char*>(data); };
        gfx.reset(new Graphics(services));
        settings.screenWidth = width;
        settings.screenHeight = height;
        settings.textureFilter = false;
        if (!gfx->Initiate(m_window, settings))
            m_error = errors.empty() ? "Initiate failed" : errors.back();
    }

    ~GlTestWindow()
    {
        gfx.reset();
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_videoUp)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Ready() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // A pixel of the last finished frame, 0xAARRGGBB.
    DWORD Pixel(int x, int y) const { return gfx->GetFinishedFrame().at(size_t(y) * size_t(m_width) + size_t(x)); }

    std::unique_ptr<Graphics> gfx;
    std::vector<std::string> errors;
    std::vector<std::string> logs;

private:
    static void* LoadFile(const char* name, DWORD* size)
    {
        FILE* f = std::fopen(name, "rb");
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
    SDL_Window* m_window = nullptr;
    std::string m_error;
    bool m_videoUp = false;
    int m_width = 0;
    int m_height = 0;
};
