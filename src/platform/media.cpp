/*
 * Pixel access to a Texture goes through EnsurePixels, which runs the stored painter on demand, so
 * a painted picture takes pixel memory only once something reads or writes it. Material lookups
 * answer with a default (white, 0 or null) when the name is absent or holds another type. An
 * AudioSource keeps its own playing flag and clock, moved on by Update, and passes its calls to
 * the audio kit only if there is one, so its state reads the same with or without sound.
 */
#include "platform/media.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace sg {

Texture::Texture(std::string n, int w, int h) : name(std::move(n)), width(w), height(h), rgba(std::size_t(w) * h * 4, 255) {}

std::shared_ptr<Texture> Texture::Painted(std::string name, int width, int height, std::function<void(Texture&)> paint)
{
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->m_paint = std::move(paint);
    return t;
}

void Texture::EnsurePixels()
{
    // A negative side counts as 0; cast straight to size_t it would become a huge size.
    const std::size_t bytes = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4;
    // The painter calls SetPixel, which comes back here: m_painting stops it from starting itself
    // again.
    if (!m_paint || m_painting || rgba.size() >= bytes) return;
    // SetPixel raises the version for each pixel painted; without putting the old value back, a
    // mere redraw would look like a new picture.
    const std::uint32_t kept = version;
    rgba.assign(bytes, 255);
    m_painting = true;
    m_paint(*this);
    m_painting = false;
    version = kept;
}

bool Texture::ReleasePixels()
{
    if (!m_paint) return false;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(rgba);
    return true;
}

void Texture::SetPixel(int x, int y, const Color& c)
{
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    EnsurePixels();
    // Set from outside its painting, the picture is no longer what `paint` draws.
    if (m_paint && !m_painting) m_paint = nullptr;
    // rgba is public and may be shorter than the size promises. With width 4, pixel (1, 2) starts
    // at byte 36 and needs 40.
    if (rgba.size() < (std::size_t(y) * width + x + 1) * 4) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    // Adding 0.5 rounds to the nearest step: 0.5 gives 128, and 1 gives 255.5, cut to 255.
    auto to8 = [](float v) { return std::uint8_t(Clamp01(v) * 255.0f + 0.5f); };
    p[0] = to8(c.r);
    p[1] = to8(c.g);
    p[2] = to8(c.b);
    p[3] = to8(c.a);
    ++version;
}

Color Texture::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Drawing a painted picture again gives the same pixels: reading stays a reading.
    const_cast<Texture*>(this)->EnsurePixels();
    if (rgba.size() < (std::size_t(y) * width + x + 1) * 4) return Color::Clear();
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::Fill(const Color& c)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(x, y, c);
}

Color Material::GetColor(std::string_view prop) const
{
    auto it = m_props.find(prop);
    if (it == m_props.end()) return Color::White();
    if (auto* c = std::get_if<Color>(&it->second)) return *c;
    return Color::White();
}

float Material::GetFloat(std::string_view prop) const
{
    auto it = m_props.find(prop);
    if (it == m_props.end()) return 0;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return 0;
}

TexturePtr Material::GetTexture(std::string_view prop) const
{
    auto it = m_props.find(prop);
    if (it == m_props.end()) return nullptr;
    if (auto* t = std::get_if<TexturePtr>(&it->second)) return *t;
    return nullptr;
}

void Camera::Describe(Describer& d)
{
    SG_FIELD(d, fieldOfView);
    SG_FIELD(d, farClipPlane);
}

void Animator::Describe(Describer& d)
{
    SG_FIELD(d, currentState);
    SG_FIELD(d, playCount);
}

void AudioSource::Awake()
{
    if (playOnAwake) Play();
}

void AudioSource::Play()
{
    m_playing = true;
    m_position = 0;
    if (auto* out = Kits().audio) out->Play(*this);
}

void AudioSource::Stop()
{
    // A clip that ran out in Update has already cleared the flag, so the output gets no Stop for
    // it.
    if (!m_playing) return;
    m_playing = false;
    if (auto* out = Kits().audio) out->Stop(*this);
}

void AudioSource::Pause() { Stop(); }

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale)
{
    if (!oneShot) return;
    ++oneShotCount;
    if (auto* out = Kits().audio) out->PlayOneShot(*oneShot, volume * volumeScale, pitch);
}

bool AudioSource::IsPlaying() const { return m_playing; }

void AudioSource::Update()
{
    if (!m_playing) return;
    // The play position moves with the pitch, so a source at pitch 0 holds (paused, still playing).
    m_position += Time().deltaTime * std::abs(pitch);
    // Without a clip the length is 0, so the source ends at its first Update. A 1 second clip at
    // pitch 2 ends after half a second; a looping one never ends here and its position keeps
    // growing.
    if (!loop && m_position >= (clip ? clip->length : 0.0f)) m_playing = false;
}

// Play handed the output a reference to this source, so the output must hear of the end before the
// object goes.
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Describe(Describer& d)
{
    SG_FIELD(d, volume);
    SG_FIELD(d, pitch);
    SG_FIELD(d, oneShotCount);
    d.Computed("isPlaying", [this] { return FieldValue(m_playing); });
    d.Computed("time", [this] { return FieldValue(m_position); });
    SG_OP(d, Play);
    SG_OP(d, Stop);
}

} // namespace sg
