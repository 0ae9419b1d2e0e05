// The clip-rectangle mix-in: what it hands the kit, and that a disabled clipper leaves the
// kit's clipping alone.
#include "Quarnel/Render/RenderClipper.h"

#include "RenderTestKit.h"

namespace {

using Clippings = std::vector<std::vector<int>>;

class RenderClipperTest : public RenderTest
{
};

TEST_F(RenderClipperTest, EnabledClipperSetsTruncatedRectangleAndRestoresWholeTarget)
{
    Quarnel::CRenderClipper clipper;
    clipper.SetClippingRect(10.7f, 20.2f, 30.9f, 40.5f);
    EXPECT_TRUE(clipper.IsClippingEnabled());
    clipper.BeginClipping();
    clipper.EndClipping();
    // x2 - x1 = 30.9 (41.6 - 10.7) truncates to 30, y to 40.
    EXPECT_EQ(kit.clippings, (Clippings{{10, 20, 30, 40}, {0, 0, 0, 0}}));
}

TEST_F(RenderClipperTest, DisabledClipperLeavesKitClippingUntouched)
{
    Quarnel::CRenderClipper never;
    never.BeginClipping();
    never.EndClipping();
    Quarnel::CRenderClipper reset;
    reset.SetClippingRect(1, 2, 3, 4);
    reset.ResetClippingRect();
    EXPECT_FALSE(reset.IsClippingEnabled());
    reset.BeginClipping();
    reset.EndClipping();
    EXPECT_TRUE(kit.clippings.empty());
    // The rectangle stays for a later enable through assignment.
    EXPECT_EQ(reset.GetClippingRect().x2, 4.0f);
}

TEST_F(RenderClipperTest, AssignCopiesFlagAndRectangle)
{
    Quarnel::CRenderClipper source, target;
    source.SetClippingRect(5, 6, 7, 8);
    target.AssignClippingRect(source);
    EXPECT_TRUE(target.IsClippingEnabled());
    target.BeginClipping();
    EXPECT_EQ(kit.clippings, (Clippings{{5, 6, 7, 8}}));
    Quarnel::CRenderClipper disabled;
    target.AssignClippingRect(disabled);
    EXPECT_FALSE(target.IsClippingEnabled());
    EXPECT_EQ(target.GetClippingRect().x2, 0.0f);
}

} // namespace
