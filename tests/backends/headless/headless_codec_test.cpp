/*
 * Checks the codec's Base64 in both directions, including bad input, and that pictures are
 * refused.
 */
#include "backends/headless/headless_codec.h"

#include <gtest/gtest.h>

namespace sg {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(HeadlessCodec, Base64MatchesTheStandardVectors)
{
    const std::pair<const char*, const char*> kVectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    HeadlessCodec codec;
    for (auto [plain, encoded] : kVectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(codec.Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(codec.Base64Decode(encoded), Bytes(plain));
    }
}

TEST(HeadlessCodec, Base64RoundTripsEveryByteAndSkipsLineBreaks)
{
    HeadlessCodec codec;
    std::vector<std::uint8_t> all;
    // Counting down from 255 covers all byte values. The 256 bytes give 344 characters, the last
    // group padded.
    for (int i = 0; i < 256; ++i) all.push_back(std::uint8_t(255 - i));
    std::string text = codec.Base64Encode(all);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(codec.Base64Decode(text), all);
    // The later position goes first, so the second insertion does not shift it.
    text.insert(76, "\r\n");
    text.insert(10, " ");
    EXPECT_EQ(codec.Base64Decode(text), all);
}

TEST(HeadlessCodec, MalformedBase64DecodesToNothing)
{
    HeadlessCodec codec;
    // Covers missing padding, a lone character too short for a byte, data after the padding,
    // foreign characters, and "-", which belongs to the URL alphabet.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Zg=a", "=Zg=", "Zm9-"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(codec.Base64Decode(bad));
    }
}

TEST(HeadlessCodec, PicturesFailWithoutAnImageLibrary)
{
    HeadlessCodec codec;
    // The picture itself is well formed, one pixel of four bytes, so its content is not the reason
    // for the refusal.
    EXPECT_FALSE(codec.EncodePng(Picture{1, 1, {0, 0, 0, 255}}));
    EXPECT_FALSE(codec.DecodeImage(Bytes("\x89PNG")));
}

} // namespace
} // namespace sg
