/*
 * Keeps a row-major grid of vertices over a rectangle of a texture and draws each cell as one
 * quad. SetTextureRect stores the rectangle and runs Layout, which gives every node its texture
 * coordinates and rest position; SetDisplacement then moves single nodes, and Render reads the
 * result. Layout reads the size of the current texture and rewrites all positions, so the texture
 * has to be set before the rectangle and displacements after it. Colour and depth outlive a new
 * rectangle, but Clear resets them.
 */
#include "Kit/hgeDistortionMesh.h"

#include "Kit/HelperKit.h"

hgeDistortionMesh::hgeDistortionMesh(int cols, int rows)
    : hge(HelperKit::Acquire()), nRows(rows < 2 ? 2 : rows), nCols(cols < 2 ? 2 : cols), cellw(0), cellh(0), tx(0),
      ty(0), width(0), height(0), nBlend(BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE)
{
    quad.tex = 0;
    // The members already hold the raised counts, so a request for 1 x 5 gets 2 x 5 = 10 nodes,
    // and nCols - 1 and nRows - 1 can't be zero in Layout.
    disp_array.resize(std::size_t(nRows * nCols));
    Clear();
    Layout();
}

// The copy acquires a reference of its own, which its destructor gives back.
hgeDistortionMesh::hgeDistortionMesh(const hgeDistortionMesh& dm)
    : hge(HelperKit::Acquire()), disp_array(dm.disp_array), nRows(dm.nRows), nCols(dm.nCols), cellw(dm.cellw),
      cellh(dm.cellh), tx(dm.tx), ty(dm.ty), width(dm.width), height(dm.height), quad(dm.quad), nBlend(dm.nBlend)
{
}

hgeDistortionMesh::~hgeDistortionMesh()
{
    hge->Release();
}

hgeDistortionMesh& hgeDistortionMesh::operator=(const hgeDistortionMesh& dm)
{
    if (this == &dm)
        return *this;
    disp_array = dm.disp_array;
    nRows = dm.nRows;
    nCols = dm.nCols;
    cellw = dm.cellw;
    cellh = dm.cellh;
    tx = dm.tx;
    ty = dm.ty;
    width = dm.width;
    height = dm.height;
    quad = dm.quad;
    nBlend = dm.nBlend;
    return *this;
}

void hgeDistortionMesh::SetTexture(HTEXTURE tex)
{
    quad.tex = tex;
}

void hgeDistortionMesh::SetTextureRect(float x, float y, float w, float h)
{
    tx = x;
    ty = y;
    width = w;
    height = h;
    Layout();
}

void hgeDistortionMesh::Layout()
{
    // The divisors turn texel positions into texture coordinates. Without a texture the
    // rectangle's own size stands in, and 1 remains where a size isn't positive, so nothing is
    // divided by zero.
    float tw = 1.0f, th = 1.0f;
    if (quad.tex) {
        tw = float(hge->Texture_GetWidth(quad.tex));
        th = float(hge->Texture_GetHeight(quad.tex));
        if (tw <= 0.0f)
            tw = 1.0f;
        if (th <= 0.0f)
            th = 1.0f;
    } else if (width > 0.0f && height > 0.0f) {
        tw = width;
        th = height;
    }
    // Three columns across a width of 64 make cells 32 wide; on a texture 128 wide with tx 0, the
    // middle node gets v.x 32 and v.tx 0.25.
    cellw = width / float(nCols - 1);
    cellh = height / float(nRows - 1);
    for (int j = 0; j < nRows; ++j)
        for (int i = 0; i < nCols; ++i) {
            hgeVertex& v = Node(i, j);
            v.tx = (tx + float(i) * cellw) / tw;
            v.ty = (ty + float(j) * cellh) / th;
            v.x = float(i) * cellw;
            v.y = float(j) * cellh;
        }
}

void hgeDistortionMesh::Clear(DWORD col, float z)
{
    for (int j = 0; j < nRows; ++j)
        for (int i = 0; i < nCols; ++i) {
            hgeVertex& v = Node(i, j);
            v.x = float(i) * cellw;
            v.y = float(j) * cellh;
            v.col = col;
            v.z = z;
        }
}

void hgeDistortionMesh::Render(float x, float y)
{
    quad.blend = nBlend;
    for (int j = 0; j < nRows - 1; ++j)
        for (int i = 0; i < nCols - 1; ++i) {
            const hgeVertex* corner[4] = {&Node(i, j), &Node(i + 1, j), &Node(i + 1, j + 1), &Node(i, j + 1)};
            for (int k = 0; k < 4; ++k) {
                // The offset goes to a copy, so the nodes stay relative to the mesh origin and can
                // be drawn again elsewhere.
                quad.v[k] = *corner[k];
                quad.v[k].x += x;
                quad.v[k].y += y;
            }
            hge->Gfx_RenderQuad(&quad);
        }
}

void hgeDistortionMesh::SetZ(int col, int row, float z)
{
    if (Valid(col, row))
        Node(col, row).z = z;
}

void hgeDistortionMesh::SetColor(int col, int row, DWORD color)
{
    if (Valid(col, row))
        Node(col, row).col = color;
}

void hgeDistortionMesh::SetDisplacement(int col, int row, float dx, float dy, int ref)
{
    if (!Valid(col, row))
        return;
    // Nodes store positions from the mesh origin, and ref says what dx and dy are measured from.
    // With cells 32 wide, dx 5 in column 1 is stored as 37 for HGEDISP_NODE and as 5 for
    // HGEDISP_TOPLEFT.
    switch (ref) {
    case HGEDISP_NODE:
        dx += float(col) * cellw;
        dy += float(row) * cellh;
        break;
    case HGEDISP_CENTER:
        dx += cellw * float(nCols - 1) / 2.0f;
        dy += cellh * float(nRows - 1) / 2.0f;
        break;
    default:
        break;
    }
    Node(col, row).x = dx;
    Node(col, row).y = dy;
}

void hgeDistortionMesh::GetTextureRect(float* x, float* y, float* w, float* h) const
{
    *x = tx;
    *y = ty;
    *w = width;
    *h = height;
}

float hgeDistortionMesh::GetZ(int col, int row) const
{
    return Valid(col, row) ? Node(col, row).z : 0.0f;
}

DWORD hgeDistortionMesh::GetColor(int col, int row) const
{
    return Valid(col, row) ? Node(col, row).col : 0;
}

void hgeDistortionMesh::GetDisplacement(int col, int row, float* dx, float* dy, int ref) const
{
    if (!Valid(col, row)) {
        *dx = *dy = 0.0f;
        return;
    }
    float x = Node(col, row).x, y = Node(col, row).y;
    // Takes off what SetDisplacement added for the same ref, so the two must change together.
    switch (ref) {
    case HGEDISP_NODE:
        x -= float(col) * cellw;
        y -= float(row) * cellh;
        break;
    case HGEDISP_CENTER:
        x -= cellw * float(nCols - 1) / 2.0f;
        y -= cellh * float(nRows - 1) / 2.0f;
        break;
    default:
        break;
    }
    *dx = x;
    *dy = y;
}
