#pragma once
// A grid of cols x rows nodes over a texture rectangle; each node can be displaced and
// coloured, and Render draws the cells as quads at a screen position. Fewer than 2 columns
// or rows are raised to 2. Node indices outside the grid are ignored (getters give 0).
// Main thread only.

#include "Kit/HGE.h"

#include <cstddef>
#include <vector>

#define HGEDISP_NODE 0
#define HGEDISP_TOPLEFT 1
#define HGEDISP_CENTER 2

class hgeDistortionMesh
{
public:
    hgeDistortionMesh(int cols, int rows);
    hgeDistortionMesh(const hgeDistortionMesh& dm);
    ~hgeDistortionMesh();
    hgeDistortionMesh& operator=(const hgeDistortionMesh& dm);

    void Render(float x, float y);
    void Clear(DWORD col = 0xFFFFFFFF, float z = 0.5f);

    void SetTexture(HTEXTURE tex);
    void SetTextureRect(float x, float y, float w, float h);
    void SetBlendMode(int blend) { nBlend = blend; }
    void SetZ(int col, int row, float z);
    void SetColor(int col, int row, DWORD color);
    void SetDisplacement(int col, int row, float dx, float dy, int ref);

    HTEXTURE GetTexture() const { return quad.tex; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    int GetBlendMode() const { return nBlend; }
    float GetZ(int col, int row) const;
    DWORD GetColor(int col, int row) const;
    void GetDisplacement(int col, int row, float* dx, float* dy, int ref) const;

    int GetRows() const { return nRows; }
    int GetCols() const { return nCols; }

private:
    bool Valid(int col, int row) const { return col >= 0 && row >= 0 && col < nCols && row < nRows; }
    hgeVertex& Node(int col, int row) { return disp_array[std::size_t(row * nCols + col)]; }
    const hgeVertex& Node(int col, int row) const { return disp_array[std::size_t(row * nCols + col)]; }
    // Texture coordinates and default positions of every node from the rectangle.
    void Layout();

    HGE* hge;
    std::vector<hgeVertex> disp_array;
    int nRows, nCols;
    float cellw, cellh;
    float tx, ty, width, height;
    hgeQuad quad;
    int nBlend;
};
