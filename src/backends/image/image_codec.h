#pragma once
// Base64, PNG and JPEG through well-kept libraries: OpenSSL's Base64, libpng and libjpeg. Remote
// icons arrive through it, so a picture larger than kMaxPixels is refused before anything is
// allocated for it, and an icon is decoded a row at a time into its shown size on a worker thread
// of this backend, so neither its claimed size nor its decoding time reaches the frame.

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/kits/codec.h"

namespace sg {

class ImageCodec : public Codec {
public:
    /// The largest picture decoded or encoded, in pixels (4096 x 4096).
    static constexpr long long kMaxPixels = 4096LL * 4096LL;
    /// What a shrinking decode may hold besides its result: libjpeg's working memory (a
    /// progressive JPEG keeps all its coefficients) and the whole picture of an interlaced PNG.
    static constexpr long long kWorkingBytes = 8LL << 20;

    ImageCodec();
    /// Stops the worker; decodes not yet delivered stay not done.
    ~ImageCodec() override;
    ImageCodec(const ImageCodec&) = delete;
    ImageCodec& operator=(const ImageCodec&) = delete;

    std::string Base64Encode(const std::vector<std::uint8_t>& bytes) const override;
    std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) const override;
    std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture) const override;
    std::optional<Picture> DecodeImage(const std::vector<std::uint8_t>& file) const override;
    PictureRequestPtr DecodeImageAsync(std::string base64, int maxSide) override;
    void Poll() override;

    /// The picture of a PNG or JPEG file shrunk to fit `maxSide` (proportions kept, never
    /// enlarged), read a row at a time: it holds one source row besides the result and at most
    /// kWorkingBytes of the libraries' working memory; nothing when it cannot.
    std::optional<Picture> DecodeImageFitted(const std::vector<std::uint8_t>& file, int maxSide) const;

    /// Decodes started and not yet completed by Poll().
    std::size_t InFlight() const { return m_inFlight; }
    /// Blocks until the worker has nothing left to decode or `limit` has passed; true when idle.
    /// For scripted runs and tests, whose frames take no real time; the game never waits.
    bool WaitUntilSettled(std::chrono::milliseconds limit) const;

private:
    class Request;
    struct Worker;
    std::unique_ptr<Worker> m_worker;
    std::size_t m_inFlight = 0;
};

} // namespace sg
