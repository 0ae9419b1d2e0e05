/*
 * Answers the graphics code at once and appends what it was given to public lists, which a test
 * reads afterwards in call order. Draw keeps its own copy of the state and vertices, so a record
 * does not depend on the caller's buffer. Submit links two of the lists by storing the draw count.
 * Nothing here empties the lists, so they grow until the test clears them.
 */
#pragma once
// A render device that draws nothing and records what it was asked: the batches with the
// state they were drawn in, submits, uploads, clears and targets.

#include "Kit/GL/RenderDevice.h"

#include <vector>

class RecordingRenderDevice : public IRenderDevice
{
public:
    struct DrawCall
    {
        D3DStateShadow state;
        int primType = 0;
        int primCount = 0;
        std::vector<hgeVertex> vertices;
    };

    explicit RecordingRenderDevice(int maxTextures = 8) : m_maxTextures(maxTextures) {}

    bool Initiate(int, int, std::string*) override { return true; }
    int MaxSimultaneousTextures() const override { return m_maxTextures; }
    void UploadTexture(HTEXTURE id, int, int, const DWORD*, bool) override { uploads.push_back(id); }
    void DeleteTexture(HTEXTURE id) override { deletes.push_back(id); }
    bool CreateTarget(HTARGET, HTEXTURE, int, int) override { return true; }
    void DeleteTarget(HTARGET) override {}
    void SetRenderTarget(HTARGET id, int, int) override { targets.push_back(id); }
    void Clear(DWORD color) override { clears.push_back(color); }
    void Draw(const D3DStateShadow& state, int primType, const hgeVertex* v, int primCount) override
    {
        DrawCall call;
        call.state = state;
        call.primType = primType;
        call.primCount = primCount;
        // Apart from quads, a primitive type's value serves as its vertex count: 2 primitives of
        // type 3 copy 6 vertices, 2 quads copy 8.
        if (keepVertices)
            call.vertices.assign(v, v + primCount * (primType == HGEPRIM_QUADS ? 4 : primType));
        draws.push_back(std::move(call));
    }
    void ReadFrame(std::vector<DWORD>* pixels) override
    {
        ++reads;
        pixels->assign(4, 0);
    }
    // Three draws, a submit, two draws and a submit leave 3 and 5.
    void Submit() override { submittedAfter.push_back(draws.size()); }
    void WaitIdle() override { ++waits; }
    void Present(int, int, float, float, float) override {}

    bool keepVertices = true;
    std::vector<DrawCall> draws;
    std::vector<HTEXTURE> uploads;
    std::vector<HTEXTURE> deletes;
    std::vector<HTARGET> targets;
    std::vector<DWORD> clears;
    // The number of draws made at each submit.
    std::vector<size_t> submittedAfter;
    int reads = 0;
    int waits = 0;

private:
    int m_maxTextures;
};
