#include "backends/image/image_codec.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <string>

namespace sg {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

/// An 8 x 8 JPEG: a red disc on white.
constexpr const char* kRedDiscJpeg =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wAARCAAIAAgDASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwC3/wAX1/4av/5i3/CZ/wBpf9P/APZ32D7f/wB/P7M83/gO33ooor5bLMNf2vvy+J9T9644zv2f1D/ZaLvRi9YbeS12P//Z";

Picture Gradient(int width, int height)
{
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgba.insert(p.rgba.end(), {std::uint8_t(x * 16), std::uint8_t(y * 16), std::uint8_t(x ^ y), std::uint8_t(255 - x)});
    return p;
}

TEST(ImageCodec, Base64MatchesTheStandardVectors)
{
    const std::pair<const char*, const char*> kVectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    ImageCodec codec;
    for (auto [plain, encoded] : kVectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(codec.Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(codec.Base64Decode(encoded), Bytes(plain));
    }
}

TEST(ImageCodec, Base64RoundTripsEveryByteOnOneLineAndSkipsLineBreaks)
{
    ImageCodec codec;
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 3000; ++i) all.push_back(std::uint8_t(255 - i % 256));
    std::string text = codec.Base64Encode(all);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos) << "no line breaks in the encoding";
    EXPECT_EQ(codec.Base64Decode(text), all);
    text.insert(76, "\r\n");
    text.insert(10, " ");
    EXPECT_EQ(codec.Base64Decode(text), all);
}

TEST(ImageCodec, MalformedBase64DecodesToNothing)
{
    ImageCodec codec;
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v!A==", "Zg=a", "=Zg=", "Zm9-", "Zm9v_w=="}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(codec.Base64Decode(bad));
    }
}

TEST(ImageCodec, PngRoundTripsThePicture)
{
    ImageCodec codec;
    const Picture picture = Gradient(16, 9);
    auto file = codec.EncodePng(picture);
    ASSERT_TRUE(file);
    EXPECT_EQ(std::string(file->begin(), file->begin() + 4), "\x89PNG");
    EXPECT_EQ(codec.DecodeImage(*file), picture);
}

TEST(ImageCodec, JpegDecodesToAPictureOfItsOwnSize)
{
    ImageCodec codec;
    auto file = codec.Base64Decode(kRedDiscJpeg);
    ASSERT_TRUE(file);
    auto picture = codec.DecodeImage(*file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 8);
    EXPECT_EQ(picture->height, 8);
    ASSERT_EQ(picture->rgba.size(), 8u * 8u * 4u);
    const std::uint8_t* centre = &picture->rgba[(4 * 8 + 4) * 4];
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 60);
    EXPECT_EQ(centre[3], 255);
    const std::uint8_t* corner = &picture->rgba[0];
    EXPECT_GT(corner[1], 200) << "white outside the disc";
}

TEST(ImageCodec, DamagedOrForeignFilesDecodeToNothing)
{
    ImageCodec codec;
    auto png = codec.EncodePng(Gradient(4, 4));
    ASSERT_TRUE(png);
    auto jpeg = codec.Base64Decode(kRedDiscJpeg);
    ASSERT_TRUE(jpeg);
    const std::vector<std::uint8_t> cases[] = {
        {},
        Bytes("GIF89a"),
        {png->begin(), png->begin() + std::ptrdiff_t(png->size() / 2)},
        {jpeg->begin(), jpeg->begin() + 40},
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file.size());
        EXPECT_FALSE(codec.DecodeImage(file));
    }
}

TEST(ImageCodec, RefusesPicturesItCannotOrShouldNotCode)
{
    ImageCodec codec;
    EXPECT_FALSE(codec.EncodePng(Picture{}));
    EXPECT_FALSE(codec.EncodePng(Picture{2, 2, {0, 0, 0, 255}})) << "fewer bytes than pixels";

    // A valid PNG header that claims 100000 x 100000 pixels is refused before its pixels are read.
    auto file = codec.EncodePng(Gradient(1, 1));
    ASSERT_TRUE(file);
    auto& f = *file;
    for (std::size_t at : {16u, 20u}) { // IHDR width, height (big-endian)
        f[at] = 0;
        f[at + 1] = 0x01;
        f[at + 2] = 0x86;
        f[at + 3] = 0xA0;
    }
    std::uint32_t crc = 0xFFFFFFFFu; // over the chunk type and data, bytes 12..28
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= f[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int k = 0; k < 4; ++k) f[29 + std::size_t(k)] = std::uint8_t(crc >> (24 - 8 * k));
    EXPECT_FALSE(codec.DecodeImage(f));
}

/// The picture as an interlaced (Adam7) RGBA PNG, which arrives in seven passes.
std::vector<std::uint8_t> InterlacedPng(const Picture& picture)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t n) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + n);
    }, nullptr);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows;
    for (int y = 0; y < picture.height; ++y)
        rows.push_back(const_cast<png_bytep>(picture.rgba.data() + std::size_t(y) * std::size_t(picture.width) * 4));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// Left half black, right half white, opaque.
Picture Halves(int width, int height)
{
    Picture p{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4, 255)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            for (int c = 0; c < 3; ++c) p.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(c)] = 0;
    return p;
}

TEST(ImageCodec, FittedDecodingShrinksLargePicturesKeepingProportionsAndLeavesSmallOnesAlone)
{
    ImageCodec codec;
    auto jpeg = codec.Base64Decode(kRedDiscJpeg).value();
    auto claiming = jpeg; // the same file, its frame header claiming 4096 x 4096
    for (std::size_t i = 0; i + 8 < claiming.size(); ++i)
        if (claiming[i] == 0xFF && claiming[i + 1] == 0xC0) {
            claiming[i + 5] = claiming[i + 7] = 0x10;
            claiming[i + 6] = claiming[i + 8] = 0x00;
            break;
        }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        int width, height;
    };
    const Case cases[] = {
        {"wide PNG", codec.EncodePng(Halves(1024, 512)).value(), 256, 128},
        {"tall PNG", codec.EncodePng(Halves(300, 1200)).value(), 64, 256},
        {"interlaced PNG", InterlacedPng(Halves(600, 600)), 256, 256},
        {"small PNG", codec.EncodePng(Gradient(16, 9)).value(), 16, 9},
        {"small JPEG", jpeg, 8, 8},
        {"JPEG claiming 4096 x 4096", claiming, 256, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = codec.DecodeImageFitted(c.file, 256);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        ASSERT_EQ(picture->rgba.size(), std::size_t(c.width) * std::size_t(c.height) * 4);
        if (c.width < 20) {
            EXPECT_EQ(picture, codec.DecodeImage(c.file)) << "a picture that fits is its own";
        } else if (c.file != claiming) {
            // Each pixel is the mean of what falls on it: black, white, and grey where they meet.
            const std::uint8_t* row = picture->rgba.data() + std::size_t(c.height / 2) * std::size_t(c.width) * 4;
            EXPECT_EQ(row[0], 0);
            EXPECT_EQ(row[(std::size_t(c.width) - 1) * 4], 255);
            EXPECT_EQ(row[3], 255) << "opaque";
        }
    }
}

TEST(ImageCodec, FittedDecodingRefusesWhatWouldNeedTooMuchMemory)
{
    ImageCodec codec;
    EXPECT_FALSE(codec.DecodeImageFitted(InterlacedPng(Halves(2048, 1025)), 256))
        << "an interlaced picture is whole only at its last pass: 8 MiB of it at most";
    EXPECT_TRUE(codec.DecodeImageFitted(InterlacedPng(Halves(1024, 1024)), 256));
    EXPECT_FALSE(codec.DecodeImageFitted(Bytes("GIF89a"), 256));
}

TEST(ImageCodec, DecodesFromBase64OnItsWorkerAndDeliversOnPoll)
{
    ImageCodec codec;
    const auto wide = codec.DecodeImageAsync(codec.Base64Encode(codec.EncodePng(Halves(1024, 512)).value()), 128);
    const auto bad = codec.DecodeImageAsync("%%%", 128);
    EXPECT_EQ(codec.InFlight(), 2u);
    ASSERT_TRUE(codec.WaitUntilSettled(std::chrono::seconds(20)));
    EXPECT_FALSE(wide->IsDone()) << "only Poll() completes, on the calling thread";
    codec.Poll();
    EXPECT_EQ(codec.InFlight(), 0u);
    ASSERT_TRUE(wide->IsDone());
    ASSERT_TRUE(wide->Result());
    EXPECT_EQ(wide->Result()->width, 128);
    EXPECT_EQ(wide->Result()->height, 64);
    EXPECT_TRUE(bad->IsDone());
    EXPECT_FALSE(bad->Result());
}

} // namespace
} // namespace sg
