// The cursor pictures the build embeds in the game are the ones drawn, word for word.
#include "tools/cursors/CursorShapes.h"

#include <CursorImages.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(EmbeddedCursorsTest, EveryPictureKeepsEachWordDrawn)
{
    const std::vector<CursorShapes::SShape> shapes = CursorShapes::All();
    ASSERT_EQ(shapes.size(), std::size(CursorImages::kImages));
    for (size_t i = 0; i < shapes.size(); ++i) {
        const CursorImages::SImage& image = CursorImages::kImages[i];
        EXPECT_EQ(image.name, shapes[i].name);
        EXPECT_EQ(image.hotX, shapes[i].hotX) << image.name;
        EXPECT_EQ(image.hotY, shapes[i].hotY) << image.name;
        int different = 0;
        for (size_t p = 0; p < shapes[i].argb.size(); ++p)
            different += image.argb[p] != shapes[i].argb[p];
        EXPECT_EQ(different, 0) << image.name;
    }
}

} // namespace
