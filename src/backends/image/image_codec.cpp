/*
 * Turns PNG and JPEG files into RGBA pictures, writes PNGs and converts Base64, on top of libpng,
 * libjpeg and OpenSSL. A full decode fills a picture of the source's size, while a fitted decode
 * feeds rows through a Shrinker, so that apart from interlaced PNGs the whole source need not be
 * held in our buffers. Asynchronous decodes are queued to one worker thread, which leaves its
 * results in a list under a mutex. The caller sees a result only once Poll() has moved it into its
 * request, so Poll() has to be called regularly from the thread that reads the requests.
 */
#include "backends/image/image_codec.h"

#include <openssl/evp.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/log.h"

namespace sg {

namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const std::vector<std::uint8_t>& file)
{
    // Keeps the loop below inside the buffer for short or empty files.
    if (file.size() < sizeof kPngSignature) return false;
    for (std::size_t i = 0; i < sizeof kPngSignature; ++i)
        if (file[i] != kPngSignature[i]) return false;
    return true;
}

bool IsJpeg(const std::vector<std::uint8_t>& file)
{
    // FF D8 is the start-of-image marker, and the third byte is the FF that opens the next marker.
    return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

bool SizeAllowed(long long width, long long height)
{
    // The product is taken in 64 bits: two sides of 2^31 - 1 give just under 2^62, where an int
    // would overflow.
    return width > 0 && height > 0 && width * height <= ImageCodec::kMaxPixels;
}

std::optional<Picture> DecodePng(const std::vector<std::uint8_t>& file)
{
    // libpng's simplified API expects the struct zeroed apart from the version.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        LogWarning("codec", std::string("not a readable PNG: ") + image.message);
        return std::nullopt;
    }
    // Only the header has been read so far, so an oversized picture is turned away before any
    // pixel memory is allocated for it.
    if (!SizeAllowed(image.width, image.height)) {
        LogWarning("codec", "PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height) + " refused");
        // The begin call left a reader open; the finish call that would release it is not reached
        // on this path.
        png_image_free(&image);
        return std::nullopt;
    }
    // Has libpng convert greys, palettes and 16-bit samples to four bytes per pixel, which
    // PNG_IMAGE_SIZE then counts: 2x2 pixels take 16 bytes.
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // The row stride of 0 means rows packed without gaps, matching the buffer size above.
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        LogWarning("codec", std::string("damaged PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

// The manager must stay the first member: libjpeg hands back only a pointer to it, and JpegFail
// casts that to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Stands in for libjpeg's default error exit, which ends the process. libjpeg does not expect this
// handler to return, so it jumps back to the setjmp of the running decode. The temporary strings
// are gone by the end of the log statement, before the jump.
[[noreturn]] void JpegFail(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    LogWarning("codec", std::string("not a readable JPEG: ") + message);
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Receives warnings and trace messages. Ignoring them lets libjpeg carry on past damage it can
// recover from; only error_exit stops a decode.
void JpegQuiet(j_common_ptr, int) {}

// Only plain C objects live between setjmp and a longjmp back to it, so nothing is left undestroyed.
bool DecodeJpegInto(const std::vector<std::uint8_t>& file, jpeg_decompress_struct& info, JpegError& error,
                    Picture& picture)
{
    // Set before the decompressor is created, since creating it can already report an error.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    // Returns here a second time, with a nonzero value, when JpegFail jumps. It has to run before
    // the first libjpeg call that can fail.
    if (setjmp(error.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    // Checked before decompression starts and before the pixel buffer is sized.
    if (!SizeAllowed(info.image_width, info.image_height)) {
        LogWarning("codec", "JPEG of " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height) +
                                " refused");
        return false;
    }
    // A libjpeg-turbo colour space that writes RGBA directly with opaque alpha. A source it cannot
    // convert, such as CMYK, ends in JpegFail.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    picture.width = int(info.output_width);
    picture.height = int(info.output_height);
    const std::size_t stride = std::size_t(picture.width) * 4;
    picture.rgba.resize(stride * std::size_t(picture.height));
    while (info.output_scanline < info.output_height) {
        // output_scanline is the number of rows read so far, and each read advances it, so it
        // serves as both row index and loop counter.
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
    // Runs on success, refusal and after a jump alike. The info struct starts zeroed, so this also
    // works when creation itself failed.
    jpeg_destroy_decompress(&info);
    if (!ok) return std::nullopt;
    return picture;
}

/// The size a picture of width x height is shown at within maxSide x maxSide: its own when it fits,
/// else shrunk with its proportions kept.
std::pair<int, int> FittedSize(int width, int height, int maxSide)
{
    if (width <= maxSide && height <= maxSide) return {width, height};
    const double scale = double(maxSide) / double(std::max(width, height));
    // Rounds to the nearest pixel: 4000x3000 at maxSide 1000 has scale 0.25 and gives 1000x750.
    // The lower clamp matters for thin pictures: 5000x2 at maxSide 100 would round to a height of
    // 0 and becomes 100x1.
    return {std::clamp(int(width * scale + 0.5), 1, maxSide), std::clamp(int(height * scale + 0.5), 1, maxSide)};
}

/// Averages the rows of a source picture, fed one at a time from the top, into a smaller picture:
/// each target pixel is the mean of the source pixels that fall on it.
class Shrinker {
public:
    // Must be called before the first Add(), with a target no larger than the source in either
    // direction, so that every target pixel receives at least one source pixel.
    void Begin(int sourceWidth, int sourceHeight, int width, int height)
    {
        m_sourceHeight = sourceHeight;
        m_picture = Picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
        m_column.resize(std::size_t(sourceWidth));
        // Maps each source column to its target column once, instead of for every row. From 10
        // columns to 4, columns 0-2 go to 0, 3-4 to 1, 5-7 to 2 and 8-9 to 3.
        for (int x = 0; x < sourceWidth; ++x) m_column[std::size_t(x)] = int(std::int64_t(x) * width / sourceWidth);
        m_sums.assign(std::size_t(width) * 4, 0);
        m_counts.assign(std::size_t(width), 0);
        m_row = 0;
    }
    /// Source row `y` (RGBA, top to bottom, every row once and in order).
    void Add(int y, const std::uint8_t* rgba)
    {
        // Scales rows the way Begin() scales columns. Once the target row moves on, the previous
        // one is complete and is flushed: from 10 rows to 4, source row 3 is the first to land on
        // target row 1, so row 0 is written then.
        const int target = int(std::int64_t(y) * m_picture.height / m_sourceHeight);
        while (m_row < target) Flush();
        for (std::size_t x = 0; x < m_column.size(); ++x) {
            const std::size_t at = std::size_t(m_column[x]);
            for (std::size_t c = 0; c < 4; ++c) m_sums[at * 4 + c] += rgba[x * 4 + c];
            ++m_counts[at];
        }
    }
    // The last target row has no later source row to push it out, so it is flushed here. The
    // picture is moved out, so Begin() is needed before the object can be used again.
    Picture Finish()
    {
        while (m_row < m_picture.height) Flush();
        return std::move(m_picture);
    }

private:
    void Flush()
    {
        std::uint8_t* out = m_picture.rgba.data() + std::size_t(m_row) * std::size_t(m_picture.width) * 4;
        for (std::size_t x = 0; x < m_counts.size(); ++x) {
            // Guards the division for a target pixel that received nothing, which then comes out
            // as zeros.
            const std::uint32_t n = std::max<std::uint32_t>(m_counts[x], 1);
            // Adding n / 2 rounds to nearest instead of down: a sum of 5 over 2 pixels gives (5 +
            // 1) / 2 = 3.
            for (std::size_t c = 0; c < 4; ++c) out[x * 4 + c] = std::uint8_t((m_sums[x * 4 + c] + n / 2) / n);
        }
        // Sums and counts cover only the current target row, so both start again from zero for the
        // next one.
        std::fill(m_sums.begin(), m_sums.end(), 0);
        std::fill(m_counts.begin(), m_counts.end(), 0);
        ++m_row;
    }

    int m_sourceHeight = 1;
    int m_row = 0;
    Picture m_picture;
    std::vector<int> m_column;
    // A target pixel gathers at most kMaxPixels source pixels of at most 255: below 2^32.
    std::vector<std::uint32_t> m_sums;
    std::vector<std::uint32_t> m_counts;
};

/// What a fitted decode keeps outside the functions that may longjmp, so that nothing with a
/// destructor is skipped by the jump.
struct FittedWork {
    Shrinker shrinker;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> whole; // an interlaced PNG, which arrives in passes
    // Pointers into `whole`, one per row, in the form png_read_image() takes; `whole` must not be
    // resized while they are in use.
    std::vector<std::uint8_t*> rows;
};

// Decodes row by row into the shrinker and leaves the last target row pending, so the caller gets
// the picture from Finish(). On false the contents of `work` are incomplete and only good for
// discarding.
bool DecodeJpegFittedInto(const std::vector<std::uint8_t>& file, int maxSide, jpeg_decompress_struct& info,
                          JpegError& error, FittedWork& work)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    if (setjmp(error.jump)) return false;
    jpeg_create_decompress(&info);
    // Beyond this libjpeg fails (it has no backing store) instead of holding, say, the coefficients
    // of a progressive 4096 x 4096 picture.
    info.mem->max_memory_to_use = ImageCodec::kWorkingBytes;
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (!SizeAllowed(info.image_width, info.image_height)) {
        LogWarning("codec", "JPEG of " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height) +
                                " refused");
        return false;
    }
    // Taken from the original size, so the result has the same dimensions whichever decoder scale
    // is picked below.
    const auto [width, height] = FittedSize(int(info.image_width), int(info.image_height), maxSide);
    // libjpeg shrinks by 1/2, 1/4 or 1/8 almost for free while decoding; the rest is averaged.
    info.scale_num = 1;
    info.scale_denom = 1;
    // Tries the strongest reduction first and takes one only if its output, rounded up, still
    // covers the target. For 4000x3000 fitted to 600x450, 1/8 gives 500 columns and is too small,
    // while 1/4 gives 1000x750, which the shrinker averages down.
    for (unsigned denom : {8u, 4u, 2u})
        if ((info.image_width + denom - 1) / denom >= unsigned(width) && (info.image_height + denom - 1) / denom >= unsigned(height)) {
            info.scale_denom = denom;
            break;
        }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The output size is that of the scaled decode, and is read after jpeg_start_decompress() has
    // settled it.
    work.shrinker.Begin(int(info.output_width), int(info.output_height), width, height);
    work.row.resize(std::size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        // Noted before the read, which advances output_scanline.
        const int y = int(info.output_scanline);
        JSAMPROW row = work.row.data();
        jpeg_read_scanlines(&info, &row, 1);
        work.shrinker.Add(y, work.row.data());
    }
    jpeg_finish_decompress(&info);
    return true;
}

// A read cursor over the file in memory. It only refers to the bytes, so the file has to outlive
// the decode.
struct PngSource {
    const std::vector<std::uint8_t>& file;
    std::size_t at = 0;
};

void PngRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // `at` does not pass the file size, so the subtraction cannot wrap. png_error() does not
    // return, so the copy below runs only with enough bytes left.
    if (source->file.size() - source->at < count) png_error(png, "the file ends early");
    std::memcpy(out, source->file.data() + source->at, count);
    source->at += count;
}

// libpng requires its error handler not to return; this one lands at the setjmp in
// DecodePngFittedInto.
[[noreturn]] void PngFail(png_structp png, png_const_charp message)
{
    LogWarning("codec", std::string("not a readable PNG: ") + message);
    std::longjmp(png_jmpbuf(png), 1);
}

void PngQuiet(png_structp, png_const_charp) {}

bool DecodePngFittedInto(PngSource& source, int maxSide, png_structp png, png_infop info, FittedWork& work)
{
    // Has to come before the libpng calls below, as any of them may end in PngFail and jump here.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, PngRead);
    // Text and profile chunks are never used; none may make libpng hold more than this.
    png_set_chunk_malloc_max(png, 1 << 20);
    png_read_info(png, info);
    const png_uint_32 sourceWidth = png_get_image_width(png, info);
    const png_uint_32 sourceHeight = png_get_image_height(png, info);
    if (!SizeAllowed(sourceWidth, sourceHeight)) {
        LogWarning("codec", "PNG of " + std::to_string(sourceWidth) + "x" + std::to_string(sourceHeight) + " refused");
        return false;
    }
    const int colorType = png_get_color_type(png, info);
    // Together these transforms bring every colour type to 8-bit RGBA. Expanding turns palettes
    // and small greys into full bytes and a tRNS chunk into real alpha, which is why filler alpha
    // is added only when there is neither an alpha channel nor such a chunk.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Gives 1 for a plain picture and 7 for an interlaced one. It must be asked for before the
    // info is updated.
    const int passes = png_set_interlace_handling(png);
    // Applies the requested transforms to the info, so that the row size read next describes the
    // converted rows.
    png_read_update_info(png, info);
    const std::size_t stride = std::size_t(sourceWidth) * 4;
    // libpng writes whole rows into buffers of `stride` bytes, so a different row size would
    // overrun them.
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row layout");
    const auto [width, height] = FittedSize(int(sourceWidth), int(sourceHeight), maxSide);
    work.shrinker.Begin(int(sourceWidth), int(sourceHeight), width, height);
    // Rows arrive complete and in order, so one row buffer is enough.
    if (passes == 1) {
        work.row.resize(stride);
        for (png_uint_32 y = 0; y < sourceHeight; ++y) {
            png_read_row(png, work.row.data(), nullptr);
            work.shrinker.Add(int(y), work.row.data());
        }
        return true;
    }
    // An interlaced picture is only whole after its last pass.
    if ((long long)(stride * sourceHeight) > ImageCodec::kWorkingBytes) {
        LogWarning("codec", "interlaced PNG of " + std::to_string(sourceWidth) + "x" + std::to_string(sourceHeight) +
                                " refused");
        return false;
    }
    // Later passes fill in pixels between those of earlier ones, so all rows must stay in memory
    // until the last pass.
    work.whole.resize(stride * sourceHeight);
    work.rows.resize(sourceHeight);
    for (png_uint_32 y = 0; y < sourceHeight; ++y) work.rows[y] = work.whole.data() + stride * y;
    png_read_image(png, work.rows.data());
    for (png_uint_32 y = 0; y < sourceHeight; ++y) work.shrinker.Add(int(y), work.rows[y]);
    return true;
}

std::optional<Picture> DecodePngFitted(const std::vector<std::uint8_t>& file, int maxSide)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Reached when either object could not be created; libpng accepts a null reader here.
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    PngSource source{file};
    FittedWork work;
    const bool ok = DecodePngFittedInto(source, maxSide, png, info, work);
    // Frees both objects before the result is looked at, so a failed decode releases them too.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return std::nullopt;
    return work.shrinker.Finish();
}

std::optional<Picture> DecodeJpegFitted(const std::vector<std::uint8_t>& file, int maxSide)
{
    jpeg_decompress_struct info{};
    JpegError error{};
    FittedWork work;
    const bool ok = DecodeJpegFittedInto(file, maxSide, info, error, work);
    jpeg_destroy_decompress(&info);
    if (!ok) return std::nullopt;
    return work.shrinker.Finish();
}

} // namespace

std::string ImageCodec::Base64Encode(const std::vector<std::uint8_t>& bytes) const
{
    // EVP_EncodeBlock takes an int length, so long inputs go in chunks of whole 3-byte groups.
    constexpr std::size_t kChunk = 3 * (1 << 20);
    std::string out;
    // Four letters for every started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, bytes.size() - at);
        const std::size_t before = out.size();
        // The extra byte is for the terminating zero that EVP_EncodeBlock writes; the resize after
        // the call drops it, so the next chunk continues right after the letters.
        out.resize(before + (n + 2) / 3 * 4 + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + before), bytes.data() + at, int(n));
        out.resize(before + std::size_t(written));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::Base64Decode(std::string_view text) const
{
    // The decoder takes its length as an int, so a longer text would be cut by the cast.
    if (text.size() > std::size_t(INT_MAX)) return std::nullopt;
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    if (!context) return std::nullopt;
    EVP_DecodeInit(context.get());
    // An upper bound, at three bytes per four letters plus one spare group: 10 letters get 9
    // bytes. The final resize cuts it to what was written, and an empty text yields an empty
    // vector.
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
    // libpng reads width * height * 4 bytes without knowing the buffer's length, so a mismatch
    // must be refused: a 2x3 picture needs exactly 24 bytes.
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
    // The second call sets `size` to the bytes it really wrote.
    file.resize(size);
    return file;
}

// The format is judged by the leading bytes alone. Nullopt covers unknown, damaged and oversized
// files, each with a log line.
std::optional<Picture> ImageCodec::DecodeImage(const std::vector<std::uint8_t>& file) const
{
    if (IsPng(file)) return DecodePng(file);
    if (IsJpeg(file)) return DecodeJpeg(file);
    LogWarning("codec", "neither PNG nor JPEG (" + std::to_string(file.size()) + " bytes)");
    return std::nullopt;
}

std::optional<Picture> ImageCodec::DecodeImageFitted(const std::vector<std::uint8_t>& file, int maxSide) const
{
    // FittedSize() clamps between 1 and maxSide, which needs maxSide to be at least 1.
    if (maxSide < 1) return std::nullopt;
    if (IsPng(file)) return DecodePngFitted(file, maxSide);
    if (IsJpeg(file)) return DecodeJpegFitted(file, maxSide);
    LogWarning("codec", "neither PNG nor JPEG (" + std::to_string(file.size()) + " bytes)");
    return std::nullopt;
}

// The worker only passes a request along; Poll() alone fills it in. The fields therefore need no
// lock as long as they are read on the thread that polls.
class ImageCodec::Request : public PictureRequest {
public:
    bool IsDone() const override { return done; }
    const std::optional<Picture>& Result() const override { return picture; }
    bool done = false;
    std::optional<Picture> picture;
};

// One thread decodes one picture at a time, so at most one decode's working memory exists at once.
struct ImageCodec::Worker {
    struct Job {
        std::shared_ptr<Request> request;
        std::string base64;
        int maxSide;
    };
    // A finished job waiting for Poll(). An empty picture means the decode failed.
    struct Done {
        std::shared_ptr<Request> request;
        std::optional<Picture> picture;
    };

    // The thread keeps a reference to the codec, so the codec must outlive it; the destructor
    // joins for that reason.
    explicit Worker(const ImageCodec& codec) : thread([this, &codec] { Run(codec); }) {}
    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, or the worker could test the flag, miss the change and then
            // sleep through the notification.
            stop = true;
        }
        wake.notify_all();
        // Waits for a decode in progress to end. Jobs still queued are dropped, and their requests
        // stay not done.
        thread.join();
    }

    void Run(const ImageCodec& codec)
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            if (stop) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // Set in the same locked stretch as the pop, so WaitUntilSettled() cannot find an
            // empty queue and an idle worker while a job is in hand.
            busy = true;
            // Decoding runs unlocked, so queueing and polling do not wait for it.
            lock.unlock();
            std::optional<Picture> picture;
            if (const auto bytes = codec.Base64Decode(job.base64)) picture = codec.DecodeImageFitted(*bytes, job.maxSide);
            else LogWarning("codec", "a picture that is not Base64");
            // Frees the text before the lock is taken again.
            job.base64 = std::string();
            lock.lock();
            // Failures are handed over as well, so their requests also become done. The result is
            // stored before busy is cleared, so whoever waited for idle finds it on the next
            // Poll().
            done.push_back({std::move(job.request), std::move(picture)});
            busy = false;
            idle.notify_all();
        }
    }

    mutable std::mutex mutex;
    mutable std::condition_variable idle;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<Done> done;
    bool busy = false;
    bool stop = false;
    std::thread thread; // last, so it starts once the rest exists
};

ImageCodec::ImageCodec() = default;
// Defined where Worker is complete, which destroying it requires. Doing so joins the thread.
ImageCodec::~ImageCodec() = default;

PictureRequestPtr ImageCodec::DecodeImageAsync(std::string base64, int maxSide)
{
    // The thread starts with the first request, so a codec used only synchronously has none. This
    // check is not locked, so requests should be made from one thread.
    if (!m_worker) m_worker = std::make_unique<Worker>(*this);
    auto request = std::make_shared<Request>();
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->jobs.push_back({request, std::move(base64), maxSide});
    }
    m_worker->wake.notify_one();
    ++m_inFlight;
    return request;
}

void ImageCodec::Poll()
{
    if (!m_worker) return;
    std::vector<Worker::Done> finished;
    {
        std::lock_guard lock(m_worker->mutex);
        // Takes the whole list in one swap, so the worker is held up only briefly.
        finished.swap(m_worker->done);
    }
    for (Worker::Done& d : finished) {
        // The list shares ownership of the request, so this works even if the caller has let go of
        // its own pointer.
        d.request->picture = std::move(d.picture);
        d.request->done = true;
        --m_inFlight;
    }
}

bool ImageCodec::WaitUntilSettled(std::chrono::milliseconds limit) const
{
    // Without a worker nothing was ever queued.
    if (!m_worker) return true;
    std::unique_lock lock(m_worker->mutex);
    // Settled means the worker has nothing left to decode; the results still need a Poll() to
    // reach their requests. False means the limit ran out first.
    return m_worker->idle.wait_for(lock, limit, [this] { return m_worker->jobs.empty() && !m_worker->busy; });
}

} // namespace sg
