#include <gtest/gtest.h>

#include "platform/media.h"

namespace sg {
namespace {

// A 3 x 2 picture: red on the left column, the rest blue; counts how often it was drawn.
TexturePtr Stripes(int& drawn)
{
    return Texture::Painted("Stripes", 3, 2, [&drawn](Texture& t) {
        ++drawn;
        t.Fill({0, 0, 1, 1});
        for (int y = 0; y < 2; ++y) t.SetPixel(0, y, {1, 0, 0, 1});
    });
}

TEST(PaintedPicture, IsDrawnOnlyWhenWantedAndAgainAfterItsPixelsWereLetGo)
{
    int drawn = 0;
    TexturePtr t = Stripes(drawn);
    EXPECT_EQ(drawn, 0);
    EXPECT_TRUE(t->rgba.empty());

    EXPECT_EQ(t->GetPixel(0, 1).r, 1.0f); // a reading draws it
    EXPECT_EQ(t->GetPixel(2, 0).b, 1.0f);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(t->version, 0u); // the same picture: nothing to upload again
    const std::vector<std::uint8_t> first = t->rgba;
    ASSERT_EQ(first.size(), 3u * 2u * 4u);

    EXPECT_TRUE(t->ReleasePixels());
    EXPECT_TRUE(t->rgba.empty());
    t->EnsurePixels();
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(t->rgba, first);
    EXPECT_EQ(t->version, 0u);
    t->EnsurePixels(); // drawn already
    EXPECT_EQ(drawn, 2);
}

TEST(PaintedPicture, PixelsSetFromOutsideAreKeptAndAnOrdinaryPictureKeepsItsOwn)
{
    int drawn = 0;
    TexturePtr t = Stripes(drawn);
    t->SetPixel(1, 1, {0, 1, 0, 1});
    EXPECT_EQ(drawn, 1); // drawn first, then changed
    EXPECT_GT(t->version, 0u);
    EXPECT_FALSE(t->ReleasePixels());
    EXPECT_EQ(t->GetPixel(1, 1).g, 1.0f);
    EXPECT_EQ(t->GetPixel(0, 1).r, 1.0f);

    Texture plain("Plain", 2, 2);
    EXPECT_FALSE(plain.ReleasePixels());
    EXPECT_EQ(plain.rgba.size(), 16u);
}

} // namespace
} // namespace sg
