#pragma once
// What the renderer and the sound output read: pictures, materials as named property bags, meshes,
// render settings, cameras, lights, an animator, sounds. Headless they are plain inspectable state.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace sg {

/// An RGBA8 picture, generated in code or decoded from a file.
class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height);
    /// A picture made in code that `paint` draws (onto white) only when its pixels are wanted. A
    /// renderer holding its own copy lets them go again, and they are drawn anew if they are ever
    /// wanted after that (a lost GL context, a reader), so an unshown or uploaded picture keeps no
    /// pixels. `paint` must draw the same picture every time. Pixels set from outside `paint`
    /// make it an ordinary picture that keeps them.
    static std::shared_ptr<Texture> Painted(std::string name, int width, int height, std::function<void(Texture&)> paint);
    std::string name;
    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, rows top to bottom; empty while a painted picture is not drawn
    /// (`EnsurePixels` draws it).
    std::vector<std::uint8_t> rgba;
    bool isCube = false;            ///< a reflection cube: six faces stacked vertically
    /// Bumped whenever the pixels change, so a renderer knows to upload again.
    std::uint32_t version = 0;
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    void Fill(const Color& c);
    /// Draws a painted picture that has no pixels; the version stays, since the picture does.
    void EnsurePixels();
    /// Lets the pixels go if `paint` can draw them again; false, keeping them, otherwise.
    bool ReleasePixels();

private:
    std::function<void(Texture&)> m_paint;
    bool m_painting = false;
};
using TexturePtr = std::shared_ptr<Texture>;

/// A material: named colour, float and picture properties ("_Color", "_MainTex", ...).
class Material {
public:
    explicit Material(std::string name = {}) : name(std::move(name)) {}
    std::string name;
    std::string shader = "Standard";

    void SetColor(std::string_view prop, const Color& c) { m_props[std::string(prop)] = c; }
    void SetFloat(std::string_view prop, float v) { m_props[std::string(prop)] = v; }
    void SetTexture(std::string_view prop, TexturePtr t) { m_props[std::string(prop)] = std::move(t); }
    Color GetColor(std::string_view prop) const;
    float GetFloat(std::string_view prop) const;
    TexturePtr GetTexture(std::string_view prop) const;
    bool HasProperty(std::string_view prop) const { return m_props.count(std::string(prop)) != 0; }

    /// "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }

    using Property = std::variant<Color, float, TexturePtr>;
    const std::map<std::string, Property, std::less<>>& Properties() const { return m_props; }

private:
    std::map<std::string, Property, std::less<>> m_props;
};
using MaterialPtr = std::shared_ptr<Material>;

enum class MeshKind { Box, RoundedBox, Cylinder, Sphere, Plane, RoadStrip, Custom };

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2]; ///< v = 0 at the top row of a picture
};

/// Triangles in object space, wound so that the outside is counter-clockwise on screen.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};
using MeshDataPtr = std::shared_ptr<const MeshData>;

/// A mesh: a generated kind and its dimensions (metres), centred on the object's origin, or
/// triangles of its own (`Custom`: made once in code or read from a model file, shared by every
/// renderer that shows them).
struct Mesh {
    MeshKind kind = MeshKind::Box;
    Vec3 size = Vec3::One();  ///< box extents; cylinder: diameter x, height y (along local y); custom: twice the largest distance from the origin on each axis
    float radius = 0.1f;      ///< rounded box corner radius
    int segments = 16;
    MeshDataPtr data = nullptr; ///< the triangles of a custom mesh
    /// Fewer triangles of the same shape, shared like `data`, drawn instead of them once all of the
    /// mesh is `coarseFrom` metres away (nearer at the lower quality levels); null: `data` always;
    /// none: not drawn from there.
    MeshDataPtr coarse = nullptr;
    float coarseFrom = 0;
    /// Fewer triangles again, drawn instead of either once all of the mesh is `coarsestFrom`
    /// metres away (nearer at the lower quality levels); null: no such step.
    MeshDataPtr coarsest = nullptr;
    float coarsestFrom = 0;
    /// A flat mesh in the plane through its origin, seen from this side only (its own space;
    /// zero: from anywhere): not drawn while the eye is behind that plane.
    Vec3 facing{};
};

class MeshRenderer : public Component {
    SG_COMPONENT(MeshRenderer)
public:
    Mesh mesh;
    std::vector<MaterialPtr> materials; ///< shared: changing one changes every renderer using it
    bool castShadows = true;
    MaterialPtr material() const { return materials.empty() ? nullptr : materials[0]; }
};

/// Per scene: sky, ambient light, fog, reflection cube.
struct RenderSettings {
    Color skyTop{0.35f, 0.55f, 0.85f, 1};
    Color skyHorizon{0.75f, 0.85f, 0.95f, 1};
    Color ambientLight{0.4f, 0.4f, 0.45f, 1};
    bool fog = false;
    Color fogColor{0.7f, 0.75f, 0.8f, 1};
    float fogStart = 80, fogEnd = 400;
    TexturePtr reflectionCube;
    TexturePtr skybox;
    /// Baked light of the scene's static objects, one colour map per entry; empty: none.
    std::vector<TexturePtr> lightmaps;
};

/// Engine-wide picture quality, chosen by the settings; the renderer reads it every frame.
struct RenderQuality {
    bool shadows = true; ///< a directional light that asks for shadows gets them
    int level = 2;       ///< 0 low, 1 medium, 2 high (shadow-map resolution)
};

/// The colour-lookup effect of a camera: the picture mapped through a lookup table (a 256 x 16 strip
/// of 16 slices: blue picks the slice, red runs across, green down), then four adjustments where
/// 0 changes nothing: saturation, brightness and contrast add to a factor of 1, sharpness adds.
struct ColorLookup {
    bool enabled = false;
    float saturation = 0, brightness = 0, contrast = 0, sharpness = 0;
    /// The colour table the effect maps through; null maps nothing.
    TexturePtr lookupTable;
};

class Camera : public Component {
    SG_COMPONENT(Camera)
public:
    float fieldOfView = 60;   ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;            ///< the highest enabled camera draws the scene
    Color background{0.2f, 0.2f, 0.25f, 1};
    std::shared_ptr<ColorLookup> colorLookup = std::make_shared<ColorLookup>();
    void Describe(Describer& d) override;
};

class Light : public Component {
    SG_COMPONENT(Light)
public:
    enum class Type { Directional, Point, Spot };
    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    bool shadows = false;
};

/// Plays animation states by name; headless it records the state and triggers.
class Animator : public Component {
    SG_COMPONENT(Animator)
public:
    void Play(std::string_view state) { currentState = state; ++playCount; }
    void SetTrigger(std::string_view trigger) { triggers.emplace_back(trigger); }
    std::string currentState;
    std::vector<std::string> triggers;
    int playCount = 0;
    void Describe(Describer& d) override;
};

/// A sound clip by resource name, with its length. A clip decoded from a file carries its sound:
/// interleaved stereo 16-bit samples at `sampleRate`; without them it is a placeholder by name.
struct AudioClip {
    std::string name;
    float length = 1;
    std::shared_ptr<const std::vector<std::int16_t>> samples;
    int sampleRate = 0;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioOutput;

class AudioSource : public Component {
    SG_COMPONENT(AudioSource)
public:
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    void Play();
    void Stop();
    void Pause();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    bool IsPlaying() const;
    /// Seconds into the clip played so far.
    float time() const { return m_position; }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;
    int oneShotCount = 0; ///< one-shots played, for tests and the inspector

private:
    bool m_playing = false;
    float m_position = 0;
};

/// Where sounds go: the desktop's mixer, or nothing headless. Global volume lives in the engine.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume, float pitch) = 0;
    virtual void Play(const AudioSource& source) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    virtual void SetGlobalVolume(float volume) = 0;
    /// Silences every sound while the game is in the background; sounds keep their places.
    virtual void SetMuted(bool muted) = 0;
};

} // namespace sg
