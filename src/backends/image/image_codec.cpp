#include "backends/image/image_codec.h"

#include <openssl/evp.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <memory>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/log.h"

namespace sg {

namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const std::vector<std::uint8_t>& file)
{
    if (file.size() < sizeof kPngSignature) return false;
    for (std::size_t i = 0; i < sizeof kPngSignature; ++i)
        if (file[i] != kPngSignature[i]) return false;
    return true;
}

bool IsJpeg(const std::vector<std::uint8_t>& file)
{
    return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

bool SizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width * height <= ImageCodec::kMaxPixels;
}

std::optional<Picture> DecodePng(const std::vector<std::uint8_t>& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        LogWarning("codec", std::string("not a readable PNG: ") + image.message);
        return std::nullopt;
    }
    if (!SizeAllowed(image.width, image.height)) {
        LogWarning("codec", "PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " refused");
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        LogWarning("codec", std::string("damaged PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    LogWarning("codec", std::string("not a readable JPEG: ") + message);
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// Only plain C objects live between setjmp and a longjmp back to it, so nothing is left undestroyed.
bool DecodeJpegInto(const std::vector<std::uint8_t>& file, jpeg_decompress_struct& info, JpegError& error,
                    Picture& picture)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    if (setjmp(error.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (!SizeAllowed(info.image_width, info.image_height)) {
        LogWarning("codec", "JPEG of " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height) +
                                " refused");
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    picture.width = int(info.output_width);
    picture.height = int(info.output_height);
    const std::size_t stride = std::size_t(picture.width) * 4;
    picture.rgba.resize(stride * std::size_t(picture.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.rgba.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

std::optional<Picture> DecodeJpeg(const std::vector<std::uint8_t>& file)
{
    jpeg_decompress_struct info{};
    JpegError error{};
    Picture picture;
    const bool ok = DecodeJpegInto(file, info, error, picture);
    jpeg_destroy_decompress(&info);
    if (!ok) return std::nullopt;
    return picture;
}

} // namespace

std::string ImageCodec::Base64Encode(const std::vector<std::uint8_t>& bytes) const
{
    // EVP_EncodeBlock takes an int length, so long inputs go in chunks of whole 3-byte groups.
    constexpr std::size_t kChunk = 3 * (1 << 20);
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, bytes.size() - at);
        const std::size_t before = out.size();
        out.resize(before + (n + 2) / 3 * 4 + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + before), bytes.data() + at, int(n));
        out.resize(before + std::size_t(written));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::Base64Decode(std::string_view text) const
{
    if (text.size() > std::size_t(INT_MAX)) return std::nullopt;
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    if (!context) return std::nullopt;
    EVP_DecodeInit(context.get());
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    int written = 0;
    int last = 0;
    // The streaming decoder skips blanks and line breaks and refuses bad letters, data after the
    // padding and a text that does not end on a whole group.
    if (EVP_DecodeUpdate(context.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(text.data()),
                         int(text.size())) < 0)
        return std::nullopt;
    if (EVP_DecodeFinal(context.get(), out.data() + written, &last) < 0) return std::nullopt;
    out.resize(std::size_t(written + last));
    return out;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::EncodePng(const Picture& picture) const
{
    if (!SizeAllowed(picture.width, picture.height) ||
        picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4) {
        LogWarning("codec", "no PNG for a " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                                " picture of " + std::to_string(picture.rgba.size()) + " bytes");
        return std::nullopt;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr)) {
        LogWarning("codec", std::string("PNG encoding failed: ") + image.message);
        return std::nullopt;
    }
    std::vector<std::uint8_t> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, picture.rgba.data(), 0, nullptr)) {
        LogWarning("codec", std::string("PNG encoding failed: ") + image.message);
        return std::nullopt;
    }
    file.resize(size);
    return file;
}

std::optional<Picture> ImageCodec::DecodeImage(const std::vector<std::uint8_t>& file) const
{
    if (IsPng(file)) return DecodePng(file);
    if (IsJpeg(file)) return DecodeJpeg(file);
    LogWarning("codec", "neither PNG nor JPEG (" + std::to_string(file.size()) + " bytes)");
    return std::nullopt;
}

} // namespace sg
