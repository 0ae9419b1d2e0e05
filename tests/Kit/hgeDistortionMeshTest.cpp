// Distortion meshes: node layout over the texture rectangle, displacements against each
// reference point, colours, and the quads drawn.
#include "Kit/hgeDistortionMesh.h"

#include "HelperTestKit.h"

namespace {
class DistortionTest : public HelperKitTest
{
};
} // namespace

TEST_F(DistortionTest, CellsAreDrawnFromDisplacedNodes)
{
    HTEXTURE tex = m_gfx.Texture_Create(64, 32);
    // Three by two nodes make two cells side by side; over the 64 x 32 rectangle set below, they
    // are 32 x 32 pixels, so node (1, 0) rests at (32, 0).
    hgeDistortionMesh mesh(3, 2);
    mesh.SetTexture(tex);
    mesh.SetTextureRect(0, 0, 64, 32);
    mesh.SetBlendMode(BLEND_COLORADD);
    mesh.SetColor(2, 1, 0x80FF0000);
    // This node is the top right corner of the left cell and the top left corner of the right one,
    // so moving it bends both quads.
    mesh.SetDisplacement(1, 0, 2, 3, HGEDISP_NODE);

    mesh.Render(100, 50);
    ASSERT_EQ(m_kit.quads.size(), 2u);
    const hgeQuad& left = m_kit.quads[0];
    const hgeQuad& right = m_kit.quads[1];
    EXPECT_EQ(left.blend, BLEND_COLORADD);
    EXPECT_EQ(left.tex, tex);
    // Corners go clockwise from the top left.
    EXPECT_FLOAT_EQ(left.v[0].x, 100);
    EXPECT_FLOAT_EQ(left.v[1].x, 100 + 32 + 2);
    EXPECT_FLOAT_EQ(left.v[1].y, 50 + 3);
    EXPECT_FLOAT_EQ(left.v[2].y, 50 + 32);
    EXPECT_FLOAT_EQ(right.v[1].tx, 1.0f);
    EXPECT_FLOAT_EQ(right.v[0].tx, 0.5f);
    EXPECT_EQ(right.v[2].col, 0x80FF0000u);
    EXPECT_EQ(right.v[0].col, 0xFFFFFFFFu);

    float dx, dy;
    mesh.GetDisplacement(1, 0, &dx, &dy, HGEDISP_NODE);
    EXPECT_FLOAT_EQ(dx, 2);
    EXPECT_FLOAT_EQ(dy, 3);
    // Against the top left the resting place counts too: 32 + 2 = 34.
    mesh.GetDisplacement(1, 0, &dx, &dy, HGEDISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 34);
    // The centre of the mesh is (32, 16), so the node at (34, 3) reads as (2, -13).
    mesh.GetDisplacement(1, 0, &dx, &dy, HGEDISP_CENTER);
    EXPECT_FLOAT_EQ(dx, 2);
    EXPECT_FLOAT_EQ(dy, -13);
    // No displacement from the centre puts node (0, 1) at (32, 16), which the reading against the
    // top left then confirms.
    mesh.SetDisplacement(0, 1, 0, 0, HGEDISP_CENTER);
    mesh.GetDisplacement(0, 1, &dx, &dy, HGEDISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 32);
    EXPECT_FLOAT_EQ(dy, 16);

    mesh.Clear(0xFF00FF00, 0.75f);
    mesh.GetDisplacement(1, 0, &dx, &dy, HGEDISP_NODE);
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_EQ(mesh.GetColor(2, 1), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(mesh.GetZ(0, 0), 0.75f);

    hgeDistortionMesh copy(mesh);
    // Node (0, 0) of the original must keep its colour, so the copy needs nodes of its own.
    copy.SetColor(0, 0, 0);
    EXPECT_EQ(mesh.GetColor(0, 0), 0xFF00FF00u);
    EXPECT_EQ(copy.GetCols(), 3);
}

TEST_F(DistortionTest, OutOfGridNodesAndTinyMeshesAreSafe)
{
    // Sizes below two are raised to two, since a cell needs four nodes.
    hgeDistortionMesh mesh(1, 0);
    EXPECT_EQ(mesh.GetCols(), 2);
    EXPECT_EQ(mesh.GetRows(), 2);
    mesh.SetColor(5, 5, 0);
    mesh.SetZ(-1, 0, 0);
    mesh.SetDisplacement(2, 0, 1, 1, HGEDISP_NODE);
    EXPECT_EQ(mesh.GetColor(5, 5), 0u);
    // Both start at 1, so a 0 afterwards proves that the call writes its result even for a node
    // outside the grid.
    float dx = 1, dy = 1;
    mesh.GetDisplacement(0, 9, &dx, &dy, HGEDISP_NODE);
    EXPECT_EQ(dx, 0);
    mesh.Render(0, 0); // no texture, empty rectangle
    EXPECT_EQ(m_kit.quads.size(), 1u);
}
