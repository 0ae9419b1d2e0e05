// Batching and the Direct3D state record, on a device that only records.
#include "Kit/GL/Graphics.h"

#include "Kit/GL/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {
// Runs Graphics on a recording device and gathers its messages. The service callbacks hold this,
// so a Fixture must stay where it was built; errors and logs are declared before gfx so that they
// outlive it.
struct Fixture
{
    std::vector<std::string> errors;
    std::vector<std::string> logs;
    RecordingRenderDevice* device = nullptr;
    std::unique_ptr<Graphics> gfx;

    explicit Fixture(int maxTextures = 8)
    {
        GraphicsServices services;
        services.log = [this](const std::string& line) { logs.push_back(line); };
        services.postError = [this](const std::string& text) { errors.push_back(text); };
        gfx.reset(new Graphics(services));
        auto owned = std::make_unique<RecordingRenderDevice>(maxTextures);
        // The plain pointer is taken before ownership moves to Graphics. It lets tests read the
        // record and stays valid only while Graphics keeps the device.
        device = owned.get();
        GraphicsSettings settings;
        settings.screenWidth = 64;
        settings.screenHeight = 32;
        ready = gfx->InitiateWithDevice(std::move(owned), settings);
    }
    // The initialiser runs before the constructor's body, so it does not undo the result stored
    // there, although it is declared further down.
    bool ready = false;

    HTEXTURE Texture(int w, int h) { return gfx->Texture_Create(w, h); }
};

// Builds a white quad; texture 0 means none. Tests change single fields of it to see which of them
// end a batch.
hgeQuad Quad(HTEXTURE tex, int blend = BLEND_DEFAULT, HTEXTURE tex2 = 0)
{
    hgeQuad q;
    q.tex = tex;
    q.blend = blend;
    q.tex2 = tex2;
    for (int i = 0; i < 4; ++i) {
        q.v[i].x = float(i & 1) * 10;
        q.v[i].y = float(i / 2) * 10;
        q.v[i].col = 0xFFFFFFFF;
    }
    q.v[1].tx = q.v[2].tx = 1;
    q.v[2].ty = q.v[3].ty = 1;
    // Both sets of texture coordinates span 0 to 1, so with two textures of equal size the stage-1
    // scale is 1 until a test changes them.
    q.v[1].tx2 = q.v[2].tx2 = 1;
    q.v[2].ty2 = q.v[3].ty2 = 1;
    return q;
}
} // namespace

TEST(GraphicsBatch, ThousandAndOneQuadsMakeTwoDraws)
{
    Fixture f;
    ASSERT_TRUE(f.ready);
    HTEXTURE tex = f.Texture(8, 8);
    hgeQuad q = Quad(tex);
    ASSERT_TRUE(f.gfx->Gfx_BeginScene(0));
    for (int i = 0; i < 1001; ++i)
        f.gfx->Gfx_RenderQuad(&q);
    // Ending the scene sends out the quad still waiting after the full batch. Before this call
    // only the first 1000 would be on record.
    f.gfx->Gfx_EndScene();
    ASSERT_EQ(f.device->draws.size(), 2u);
    EXPECT_EQ(f.device->draws[0].primCount, 1000);
    EXPECT_EQ(f.device->draws[1].primCount, 1);
    EXPECT_EQ(f.device->draws[0].primType, HGEPRIM_QUADS);
    EXPECT_EQ(f.device->draws[0].state.stage[0].texture, tex);
}

// Only a batch cut at its cap starts the device early: the scene goes on after it.
TEST(GraphicsBatch, ABatchCutAtItsCapIsSubmittedAtOnce)
{
    Fixture f;
    ASSERT_TRUE(f.ready);
    HTEXTURE tex = f.Texture(8, 8), other = f.Texture(8, 8);
    hgeQuad q = Quad(tex), q2 = Quad(other);
    hgeTriple t;
    t.tex = tex;
    t.blend = BLEND_DEFAULT;
    ASSERT_TRUE(f.gfx->Gfx_BeginScene(0));
    // The caps of 1000 quads, 1333 triples and 2000 lines come to 4000, 3999 and 4000 vertices.
    // Each loop goes past its cap, so full batches and remainders both occur.
    for (int i = 0; i < 2500; ++i)
        f.gfx->Gfx_RenderQuad(&q);
    for (int i = 0; i < 1334; ++i)
        f.gfx->Gfx_RenderTriple(&t);
    for (int i = 0; i < 2001; ++i)
        f.gfx->Gfx_RenderLine(0, 0, 5, 5, 0xFFFFFFFF, 0.5f);
    // Cut by a texture change one short of the cap.
    for (int i = 0; i < 999; ++i)
        f.gfx->Gfx_RenderQuad(&q);
    f.gfx->Gfx_RenderQuad(&q2);
    f.gfx->Gfx_EndScene();
    std::vector<int> counts;
    for (const auto& draw : f.device->draws)
        counts.push_back(draw.primCount);
    // 2500 quads split into 1000, 1000 and 500, the last ended by the first triple. 1334 triples
    // give 1333 and 1, 2001 lines give 2000 and 1, and the change of texture parts 999 from 1.
    EXPECT_EQ(counts, (std::vector<int>{1000, 1000, 500, 1333, 1, 2000, 1, 999, 1}));
    // Each entry is the number of draws made when the device was told to start. Draws 1, 2, 4 and
    // 6 are the full ones; the 500 and the 999 were cut by a change of state and wait for more.
    EXPECT_EQ(f.device->submittedAfter, (std::vector<size_t>{1, 2, 4, 6}));
}

TEST(GraphicsBatch, SecondTextureBreaksTheBatchItsCoordinatesDoNot)
{
    Fixture f;
    HTEXTURE tex = f.Texture(8, 8), a = f.Texture(8, 8), b = f.Texture(8, 8);
    f.gfx->Gfx_BeginScene(0);
    hgeQuad q1 = Quad(tex, BLEND_DEFAULT, a), q2 = Quad(tex, BLEND_DEFAULT, a), q3 = Quad(tex, BLEND_DEFAULT, b);
    q2.v[1].tx2 = q2.v[2].tx2 = 0.5f; // only the stage-1 coordinates differ
    f.gfx->Gfx_RenderQuad(&q1);
    // q2 joins the batch while q1 is still waiting in it, so the new matrix reaches q1 as well.
    f.gfx->Gfx_RenderQuad(&q2);
    f.gfx->Gfx_RenderQuad(&q3);
    f.gfx->Gfx_EndScene();
    ASSERT_EQ(f.device->draws.size(), 2u);
    EXPECT_EQ(f.device->draws[0].primCount, 2);
    EXPECT_EQ(f.device->draws[0].state.stage[1].texture, a);
    EXPECT_EQ(f.device->draws[1].state.stage[1].texture, b);
    // The first batch draws with the matrix of its last quad: 8 * 1 / (8 * 0.5) = 2.
    EXPECT_FLOAT_EQ(f.device->draws[0].state.tex1Scale[0], 2.0f);
    EXPECT_FLOAT_EQ(f.device->draws[0].state.tex1Scale[1], 1.0f);
}

TEST(GraphicsBatch, StageOneMatrixScalesAndOffsets)
{
    Fixture f;
    HTEXTURE tex = f.Texture(64, 32), tex2 = f.Texture(16, 16);
    hgeQuad q = Quad(tex, BLEND_DEFAULT, tex2);
    q.tex2ScaleX = 2;
    q.tex2ScaleY = 0.5f;
    q.tex2OffsetX = 0.25f;
    f.gfx->Gfx_BeginScene(0);
    f.gfx->Gfx_RenderQuad(&q);
    f.gfx->Gfx_EndScene();
    ASSERT_EQ(f.device->draws.size(), 1u);
    const D3DStateShadow& s = f.device->draws[0].state;
    // The scale is the ratio of the texture sizes divided by the quad's own scale: 64 / 16 / 2 = 2
    // across and 32 / 16 / 0.5 = 4 down. The offset goes in with its sign turned.
    EXPECT_FLOAT_EQ(s.tex1Scale[0], 64.0f / 16.0f / 2.0f);
    EXPECT_FLOAT_EQ(s.tex1Scale[1], 32.0f / 16.0f / 0.5f);
    EXPECT_FLOAT_EQ(s.tex1Offset[0], -0.25f);
    EXPECT_FLOAT_EQ(s.tex1Offset[1], 0.0f);
}

TEST(GraphicsBatch, StartBatchBindsAChangedSecondTexture)
{
    Fixture f;
    HTEXTURE tex = f.Texture(8, 8), a = f.Texture(8, 8), b = f.Texture(8, 8);
    f.gfx->Gfx_BeginScene(0);
    int max = 0;
    // The direct way to draw: the caller gets the vertex memory and the number of primitives that
    // fit, fills it, and FinishBatch states how many were written.
    hgeVertex* v = f.gfx->Gfx_StartBatch(HGEPRIM_QUADS, tex, a, BLEND_DEFAULT, &max);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(max, 1000);
    f.gfx->Gfx_FinishBatch(1);
    // Type, first texture and blend are the same as before, so the second texture alone has to
    // bring about the new binding.
    v = f.gfx->Gfx_StartBatch(HGEPRIM_QUADS, tex, b, BLEND_DEFAULT, &max);
    f.gfx->Gfx_FinishBatch(1);
    // This batch is never finished, so it holds no primitives and leaves no draw behind when the
    // lines batch starts.
    EXPECT_NE(f.gfx->Gfx_StartBatch(HGEPRIM_TRIPLES, tex, b, BLEND_DEFAULT, &max), nullptr);
    EXPECT_EQ(max, 1333);
    EXPECT_NE(f.gfx->Gfx_StartBatch(HGEPRIM_LINES, tex, b, BLEND_DEFAULT, &max), nullptr);
    EXPECT_EQ(max, 2000);
    // An unknown primitive type is refused with null and leaves the lines batch current, so the
    // FinishBatch below still applies to the lines and is cut to 2000.
    EXPECT_EQ(f.gfx->Gfx_StartBatch(0, tex, b, BLEND_DEFAULT, &max), nullptr);
    f.gfx->Gfx_FinishBatch(5000); // more than the buffer holds: cut to it
    f.gfx->Gfx_EndScene();
    ASSERT_EQ(f.device->draws.size(), 3u);
    EXPECT_EQ(f.device->draws[0].state.stage[1].texture, a);
    EXPECT_EQ(f.device->draws[1].state.stage[1].texture, b);
    EXPECT_EQ(f.device->draws[2].primCount, 2000);
}

TEST(GraphicsBatch, LinesAndTriplesAfterASecondTextureLeaveStageOneEmpty)
{
    Fixture f;
    HTEXTURE tex = f.Texture(8, 8), tex2 = f.Texture(8, 8);
    f.gfx->Gfx_BeginScene(0);
    hgeQuad q = Quad(tex, BLEND_DEFAULT, tex2);
    f.gfx->Gfx_RenderQuad(&q);
    f.gfx->Gfx_RenderLine(0, 0, 10, 10, 0xFF00FF00, 0.5f);
    // Drawn a second time because the line has emptied stage 1: tex2 must be bound again although
    // the quad itself is unchanged.
    f.gfx->Gfx_RenderQuad(&q);
    hgeTriple t{};
    t.tex = tex;
    t.blend = BLEND_DEFAULT;
    // Triples have a first texture but no second, so stage 0 keeps tex while the quad's tex2 must
    // go; otherwise it would be blended into the triple.
    f.gfx->Gfx_RenderTriple(&t);
    f.gfx->Gfx_EndScene();
    ASSERT_EQ(f.device->draws.size(), 4u);
    EXPECT_EQ(f.device->draws[1].primType, HGEPRIM_LINES);
    EXPECT_EQ(f.device->draws[1].state.stage[0].texture, 0u);
    EXPECT_EQ(f.device->draws[1].state.stage[1].texture, 0u);
    EXPECT_EQ(f.device->draws[1].vertices[1].col, 0xFF00FF00u);
    EXPECT_EQ(f.device->draws[2].state.stage[1].texture, tex2);
    EXPECT_EQ(f.device->draws[3].primType, HGEPRIM_TRIPLES);
    EXPECT_EQ(f.device->draws[3].state.stage[0].texture, tex);
    EXPECT_EQ(f.device->draws[3].state.stage[1].texture, 0u);
}

TEST(GraphicsBatch, DrawingOutsideASceneDoesNothing)
{
    Fixture f;
    hgeQuad q = Quad(0);
    f.gfx->Gfx_RenderQuad(&q);
    f.gfx->Gfx_RenderLine(0, 0, 1, 1, 0xFFFFFFFF, 0.5f);
    int max = 0;
    // The null pointer tells the caller that there is no memory to write vertices to. Ending a
    // scene that was never begun does nothing either.
    EXPECT_EQ(f.gfx->Gfx_StartBatch(HGEPRIM_QUADS, 0, 0, BLEND_DEFAULT, &max), nullptr);
    f.gfx->Gfx_EndScene();
    EXPECT_TRUE(f.device->draws.empty());
}

// Blend values applied one after the other from the set-up state, and the factors and
// stage-0 operation each one leaves.
struct BlendStep
{
    int blend;
    int src, dest, colorOp;
};
// The steps of a case run on one Graphics object, so what one step leaves behind is the starting
// point of the next.
struct BlendCase
{
    const char* name;
    std::vector<BlendStep> steps;
};

class GraphicsBlend : public testing::TestWithParam<BlendCase>
{
};

TEST_P(GraphicsBlend, FactorsFollowTheBlendValues)
{
    Fixture f;
    f.gfx->Gfx_BeginScene(0);
    size_t i = 0;
    for (const BlendStep& step : GetParam().steps) {
        hgeQuad q = Quad(0, step.blend);
        f.gfx->Gfx_RenderQuad(&q);
        // Ending the scene forces the quad out as a draw of its own, whose recorded state can be
        // checked. The blend state lives on into the next scene, which the cases with several
        // steps depend on.
        f.gfx->Gfx_EndScene();
        f.gfx->Gfx_BeginScene(0);
        // Stops the case if a step made no draw, as draws[i] would then lie outside the record.
        ASSERT_EQ(f.device->draws.size(), i + 1);
        const D3DStateShadow& s = f.device->draws[i].state;
        EXPECT_EQ(s.srcBlend, step.src) << "step " << i;
        EXPECT_EQ(s.destBlend, step.dest) << "step " << i;
        EXPECT_EQ(s.stage[0].colorOp, step.colorOp) << "step " << i;
        ++i;
    }
    f.gfx->Gfx_EndScene();
}

using namespace D3D;
// In a custom value the flags choose the factors: 0x20 with 0x8000 gives one and one, 0x20 with
// 0x4000 one and zero. Without such flags the usual source alpha and inverse source alpha apply.
// Where several flags compete for one factor the lowest counts, as 0x40 does over 0x2000. The rows
// with several steps show that a new value is applied only where its bits differ from the current
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphicsBlend,
    testing::Values(BlendCase{"Default", {{BLEND_DEFAULT, kSrcAlpha, kInvSrcAlpha, kModulate}}},
                    BlendCase{"AlphaAdd", {{BLEND_ALPHAADD, kSrcAlpha, kOne, kModulate}}},
                    BlendCase{"ColorAdd", {{BLEND_COLORADD | BLEND_ALPHABLEND, kSrcAlpha, kInvSrcAlpha, kAdd}}},
                    BlendCase{"CustomAlone", {{BLEND_CUSTOM, kSrcAlpha, kInvSrcAlpha, kModulate}}},
                    BlendCase{"CustomOneOne", {{BLEND_CUSTOM | 0x20 | 0x8000, kOne, kOne, kModulate}}},
                    BlendCase{"CustomLowestFlagWins",
                              {{BLEND_CUSTOM | 0x2000 | 0x40 | 0x800000 | 0x10000, kSrcColor, kSrcColor, kModulate}}},
                    BlendCase{"CustomDestColorZero", {{BLEND_CUSTOM | 0x1000 | 0x4000, kDestColor, kZero, kModulate}}},
                    BlendCase{"CustomOnlyFlagOfFiveAndSix",
                              {{BLEND_CUSTOM | 0x100 | 0x80000, kSrcAlpha, kInvSrcAlpha, kModulate}}},
                    // Leaving a custom value for one with the same alpha-blend bit keeps its destination.
                    BlendCase{"CustomDestKeptByDefault",
                              {{BLEND_CUSTOM | BLEND_ALPHABLEND | 0x20 | 0x4000, kOne, kZero, kModulate},
                               {BLEND_DEFAULT, kSrcAlpha, kZero, kModulate}}},
                    BlendCase{"CustomDestReplacedOnBitChange",
                              {{BLEND_CUSTOM | 0x20 | 0x4000, kOne, kZero, kModulate},
                               {BLEND_DEFAULT, kSrcAlpha, kInvSrcAlpha, kModulate}}},
                    // The custom value's colour-add bit becomes current without being applied, so a
                    // colour-add value after it finds no change and stays with modulate.
                    BlendCase{"CustomColorAddBitHidesTheNextColorAdd",
                              {{BLEND_CUSTOM | BLEND_COLORADD | BLEND_ALPHABLEND, kSrcAlpha, kInvSrcAlpha, kModulate},
                               {BLEND_COLORADD | BLEND_ALPHABLEND, kSrcAlpha, kInvSrcAlpha, kModulate},
                               {BLEND_DEFAULT, kSrcAlpha, kInvSrcAlpha, kModulate},
                               {BLEND_COLORADD | BLEND_ALPHABLEND, kSrcAlpha, kInvSrcAlpha, kAdd}}}),
    [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST(GraphicsBatch, StageOneOperationsAfterBlendValues)
{
    Fixture f;
    f.gfx->Gfx_BeginScene(0);
    // The shadow shows the current state without a draw, so these checks can follow each quad
    // inside one scene.
    EXPECT_EQ(f.gfx->GetStateShadow().stage[1].colorOp, kDisable);
    hgeQuad q = Quad(0, BLEND_CUSTOM);
    f.gfx->Gfx_RenderQuad(&q);
    // A custom value sets only the colour operation of stage 1.
    EXPECT_EQ(f.gfx->GetStateShadow().stage[1].colorOp, kModulate);
    EXPECT_EQ(f.gfx->GetStateShadow().stage[1].alphaOp, kDisable);
    // Leaving the custom value sets both operations of stage 1 to modulate; it does not bring back
    // the disabled state from set-up.
    q.blend = BLEND_DEFAULT;
    f.gfx->Gfx_RenderQuad(&q);
    EXPECT_EQ(f.gfx->GetStateShadow().stage[1].alphaOp, kModulate);
    f.gfx->Gfx_EndScene();
}

TEST(GraphicsBatch, SetUpStateAndSamplerSwitches)
{
    Fixture f;
    // A reference to the live record, not a copy, so the checks after the two switches see their
    // effect.
    const D3DStateShadow& s = f.gfx->GetStateShadow();
    EXPECT_TRUE(s.alphaBlendEnable);
    EXPECT_TRUE(s.alphaTestEnable);
    EXPECT_EQ(s.alphaRef, 1);
    EXPECT_EQ(s.stage[0].addressU, kWrap);
    EXPECT_EQ(s.stage[0].magFilter, kLinear);
    EXPECT_EQ(s.stage[1].addressU, kClamp);
    EXPECT_EQ(s.stage[1].addressV, kClamp);
    f.gfx->SetTextureClamp(true);
    f.gfx->SetTextureFilter(false);
    EXPECT_EQ(s.stage[0].addressU, kClamp);
    EXPECT_EQ(s.stage[0].addressV, kClamp);
    EXPECT_EQ(s.stage[0].minFilter, kPoint);
    EXPECT_TRUE(std::find(f.logs.begin(), f.logs.end(), "MaxSimultaneousTextures: 8") != f.logs.end());
}

TEST(GraphicsBatch, OneTextureStageFailsStartUp)
{
    // A quad may carry two textures drawn in one pass, so a device with a single stage is refused
    // at start-up, with one error and Graphics left not ready.
    Fixture f(1);
    EXPECT_FALSE(f.ready);
    EXPECT_FALSE(f.gfx->IsReady());
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_EQ(f.errors[0], "Single pass multitexturing not supported");
}

TEST(GraphicsBatch, TexturesUploadAtFirstBindAndAfterAWrite)
{
    Fixture f;
    HTEXTURE tex = f.Texture(4, 3);
    EXPECT_TRUE(f.device->uploads.empty());
    hgeQuad q = Quad(tex);
    // Frame 0 uploads at the first bind, frame 1 finds the texture unchanged, and frame 2 uploads
    // again after the write: two uploads for three frames.
    for (int frame = 0; frame < 3; ++frame) {
        if (frame == 2) {
            // Locks the 2 by 2 region whose corner is at column 1, row 1; the pointer starts at
            // that corner and not at the start of the texture.
            DWORD* p = f.gfx->Texture_Lock(tex, false, 1, 1, 2, 2);
            ASSERT_NE(p, nullptr);
            p[0] = 0xFF123456;
            f.gfx->Texture_Unlock(tex);
        }
        f.gfx->Gfx_BeginScene(0);
        f.gfx->Gfx_RenderQuad(&q);
        f.gfx->Gfx_EndScene();
    }
    EXPECT_EQ(f.device->uploads, (std::vector<HTEXTURE>{tex, tex}));
    // A read-only lock changes nothing on the device.
    DWORD* all = f.gfx->Texture_Lock(tex, true, 0, 0, 0, 0);
    ASSERT_NE(all, nullptr);
    // A lock with width and height 0 covers the whole texture. Rows are 4 texels wide, so the
    // texel written above is number 1 * 4 + 1 = 5.
    EXPECT_EQ(all[1 * 4 + 1], 0xFF123456u);
    f.gfx->Texture_Unlock(tex);
    f.gfx->Gfx_BeginScene(0);
    f.gfx->Gfx_RenderQuad(&q);
    f.gfx->Gfx_EndScene();
    EXPECT_EQ(f.device->uploads.size(), 2u);
    // Regions outside the texture are refused.
    EXPECT_EQ(f.gfx->Texture_Lock(tex, true, 3, 0, 2, 1), nullptr);
    EXPECT_EQ(f.gfx->Texture_Lock(tex, true, -1, 0, 1, 1), nullptr);
    f.gfx->Texture_Free(tex);
    EXPECT_EQ(f.device->deletes, (std::vector<HTEXTURE>{tex}));
    // A freed handle is still allowed as an argument and gives a width of 0.
    EXPECT_EQ(f.gfx->Texture_GetWidth(tex, false), 0);
}

TEST(GraphicsBatch, TargetsTakeTheSceneAndResetClipAndTransform)
{
    Fixture f;
    HTARGET target = f.gfx->Target_Create(16, 8, false);
    ASSERT_NE(target, 0u);
    HTEXTURE tex = f.gfx->Target_GetTexture(target);
    EXPECT_EQ(f.gfx->Texture_GetWidth(tex, false), 16);
    EXPECT_EQ(f.gfx->Texture_GetHeight(tex, true), 8);
    // The texture of a target can be drawn with and measured, but not locked, not even for
    // reading.
    EXPECT_EQ(f.gfx->Texture_Lock(tex, true, 0, 0, 0, 0), nullptr);
    f.gfx->Gfx_BeginScene(0);
    // Clipping and transform are set in a screen scene first, so the checks below can tell whether
    // the target's scene starts with its own full area and a plain view.
    f.gfx->Gfx_SetClipping(5, 5, 10, 10);
    f.gfx->Gfx_SetTransform(1, 2, 3, 4, 0.5f, 1, 1);
    f.gfx->Gfx_EndScene();
    ASSERT_TRUE(f.gfx->Gfx_BeginScene(target));
    // The refused call leaves the open scene as it was: the target stays current and its clip area
    // is still 16 by 8.
    EXPECT_FALSE(f.gfx->Gfx_BeginScene(0)); // no nesting
    const D3DStateShadow& s = f.gfx->GetStateShadow();
    EXPECT_EQ(s.clipW, 16);
    EXPECT_EQ(s.clipH, 8);
    EXPECT_FLOAT_EQ(s.view[2], 0.0f);
    // The rectangle is cut to the 16 by 8 target: columns -4 to 26 become 0 to 16, and rows 2 to
    // 32 become 2 to 8, which leaves a height of 6.
    f.gfx->Gfx_SetClipping(-4, 2, 30, 30);
    EXPECT_EQ(s.clipX, 0);
    EXPECT_EQ(s.clipY, 2);
    EXPECT_EQ(s.clipW, 16);
    EXPECT_EQ(s.clipH, 6);
    f.gfx->Gfx_EndScene();
    // Only the scene on the target is in this list; the one on the screen adds no entry.
    EXPECT_EQ(f.device->targets, (std::vector<HTARGET>{target}));
    f.gfx->Target_Free(target);
    EXPECT_EQ(f.gfx->Target_GetTexture(target), 0u);
}

namespace {
// Builds a DDS file in memory: 4 bytes of magic, a header of 124 bytes, then the texels. Fields
// that are not set stay 0, among them the four-character code when fourCC is null.
std::string MakeDds(uint32_t flags, const char* fourCC, uint32_t bits, int w, int h, const std::string& payload)
{
    std::string d(128, '\0');
    // Copies the value in the machine's own byte order. DDS is little-endian, so this needs a
    // little-endian machine.
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&d[at], &v, 4); };
    std::memcpy(&d[0], "DDS ", 4);
    put(4, 124);
    put(12, uint32_t(h));
    put(16, uint32_t(w));
    put(76, 32);
    put(80, flags);
    if (fourCC)
        std::memcpy(&d[84], fourCC, 4);
    put(88, bits);
    return d + payload;
}
} // namespace

TEST(GraphicsBatch, TextureLoadFailureTextAndDdsRetry)
{
    Fixture f;
    std::string junk = "not an image at all";
    // With a size given, the first argument is the image data itself; with size 0, as in the next
    // test, it is a name for the resource service. Data from memory has no name, hence "(memory)"
    // in the message.
    EXPECT_EQ(f.gfx->Texture_Load(junk.data(), DWORD(junk.size()), false), 0u);
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_EQ(f.errors[0], "Can't create texture, HRESULT1 = -2005529767, HRESULT2 = -2005529767\nFileName: (memory)");

    // An unknown four-character code fails in the declared format, then loads as A8R8G8B8.
    std::string texels;
    for (DWORD c : {0x80112233u, 0xFF445566u})
        texels.append(reinterpret_cast<const char*>(&c), 4);
    // Two texels of 4 bytes for an image of 2 by 1. The header gives no bit count, so only the
    // second attempt can make sense of them.
    std::string dds = MakeDds(0x4, "ABCD", 0, 2, 1, texels);
    HTEXTURE tex = f.gfx->Texture_Load(dds.data(), DWORD(dds.size()), false);
    ASSERT_NE(tex, 0u);
    DWORD* p = f.gfx->Texture_Lock(tex, true, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    // The values come back unchanged, alpha included: the half-transparent texel is not multiplied
    // by its alpha on loading.
    EXPECT_EQ(p[0], 0x80112233u);
    EXPECT_EQ(p[1], 0xFF445566u);
    f.gfx->Texture_Unlock(tex);
}

TEST(GraphicsBatch, TextureLoadReadsThroughTheResourceService)
{
    std::string png;
    std::vector<std::string> freed;
    GraphicsServices services;
    std::string junk = "junk";
    // Gives out a copy made with new[], so the block has to come back through freeResource, which
    // uses the matching delete[].
    services.loadResource = [&](const char* name, DWORD* size) -> void* {
        if (std::string(name) != "a.bin")
            return nullptr;
        char* copy = new char[junk.size()];
        std::memcpy(copy, junk.data(), junk.size());
        *size = DWORD(junk.size());
        return copy;
    };
    services.freeResource = [&](void* p) {
        freed.push_back("a.bin");
        delete[] static_cast<char*>(p);
    };
    std::vector<std::string> errors;
    services.postError = [&](const std::string& t) { errors.push_back(t); };
    // Declared after the strings and lists that the services refer to, so it is destroyed before
    // them.
    Graphics gfx(services);
    ASSERT_TRUE(gfx.InitiateWithDevice(std::make_unique<RecordingRenderDevice>(), GraphicsSettings()));
    EXPECT_EQ(gfx.Texture_Load("missing.png", 0, false), 0u);
    EXPECT_TRUE(errors.empty()); // the resource loader reports a missing file itself
    EXPECT_EQ(gfx.Texture_Load("a.bin", 0, false), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\nFileName: a.bin"), std::string::npos);
    // The block was handed back exactly once although its content could not be decoded; without
    // that, every bad file would leak its data.
    EXPECT_EQ(freed.size(), 1u);
}

TEST(GraphicsBatch, SceneEndWaitsForTheDeviceAndReadsTheFrameOnlyWhenAsked)
{
    Fixture f;
    ASSERT_TRUE(f.ready);
    // No scene has ended yet, so there is no frame to give. The call does not touch the device
    // either: the read count is still 0 further down.
    EXPECT_TRUE(f.gfx->GetFinishedFrame().empty());
    for (int scene = 0; scene < 3; ++scene) {
        ASSERT_TRUE(f.gfx->Gfx_BeginScene(0));
        f.gfx->Gfx_EndScene();
    }
    // Each scene end waits once for the device, but copying the picture back is left until someone
    // asks for it.
    EXPECT_EQ(f.device->waits, 3);
    EXPECT_EQ(f.device->reads, 0);
    // One read for the frame however often it is asked for, a new one after the next scene.
    EXPECT_FALSE(f.gfx->GetFinishedFrame().empty());
    f.gfx->GetFinishedFrame();
    EXPECT_EQ(f.device->reads, 1);
    ASSERT_TRUE(f.gfx->Gfx_BeginScene(0));
    f.gfx->Gfx_EndScene();
    f.gfx->GetFinishedFrame();
    EXPECT_EQ(f.device->reads, 2);
}
