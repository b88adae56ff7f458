#include "backends/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "backends/gl/gl_math.h"
#include "backends/gl/gl_shaders.h"
#include "backends/gl/mesh_builder.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/decal.h"
#include "platform/kits/smoke_emitter.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"

namespace sg {
namespace {

using SteadyClock = std::chrono::steady_clock;

double MsSince(SteadyClock::time_point t)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
}

// Texture units, fixed per sampler so a unit never changes its sampler type.
enum Unit { kUnitMain = 0, kUnitMatcap, kUnitDecal1, kUnitDecal2, kUnitCube, kUnitShadow, kUnitScene, kUnitLut, kUnitMovingShadow };

// Shadows come from two maps around the player's car. The first holds what stands still (the
// city) and is drawn again only when the car has left its middle part, the light turned or
// something in it appeared, went or started moving; the second holds what moves (cars) and is drawn
// every frame, tighter around the car so its own shadow stays sharp.
// Below the high level the world is drawn into a smaller picture that is stretched over the
// frame; the interface is then drawn at the frame's own resolution, so text stays sharp.
struct ShadowQuality {
    int stillSize;     ///< texels a side of the map of what stands still
    float stillHalf;   ///< metres from its centre to its edge
    int movingSize;
    float movingHalf;
    float detail;      ///< objects smaller than this share of their distance are not drawn
    float scale;       ///< the world's picture, as a share of the frame's width and height
    float coarse;      ///< coarse meshes are drawn from this share of their own distance
};
constexpr ShadowQuality kShadowQuality[3] = {
    {1024, 32, 512, 14, 0.006f, 0.5f, 0.5f},    // low: a low-end phone
    {2048, 44, 1024, 18, 0.004f, 0.75f, 0.75f}, // medium
    {2048, 52, 1024, 20, 0.0025f, 1.0f, 1.0f},  // high
};
/// The still map is drawn again once the car is this share of its half-width off its centre.
constexpr float kRecentre = 0.3f;
/// Frames an object must stand still before its shadow counts as still (5 s), so traffic that
/// waits for a moment does not make the still map draw again.
constexpr std::int64_t kStillFrames = 300;
// A lit program not drawn with for this many frames (a minute) is let go: it belongs to a scene
// left behind or to a setting switched off, and it holds a megabyte or more in the driver; if it is
// wanted again it is made again, one short pause.
constexpr std::int64_t kIdleProgramFrames = 3600;
// Programs a newly loaded scene has not drawn with in its first this many frames (two seconds) were
// the last scene's: they are let go then, not a minute later.
constexpr std::int64_t kSceneSettledFrames = 120;
/// Tyre smoke: at most this many puffs per car, this many a second from a wheel sliding flat out.
constexpr int kMaxPuffs = 64;
constexpr float kPuffsPerSecond = 14;
constexpr float kPuffLife = 1.8f; // seconds

/// Round meshes this far away (metres, at the high level) are drawn with half their segments.
constexpr float kCoarseDistance = 45;
// Instance attributes: four columns of the model matrix, three of the normal matrix.
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr int kInstanceVectors = 7;
constexpr GLsizei kInstanceStride = kInstanceVectors * 4 * sizeof(float);
constexpr float kShadowDepth = 300;
/// On a software rasteriser a pass is handed over in parts of about this many triangles.
constexpr std::size_t kFlushTriangles = 4000;
// Parts handed to a software rasteriser that it may hold unfinished. Mesa's llvmpipe keeps a
// finished part's memory, and every texture it drew with, until it reuses that part's slot, and
// makes a new slot whenever all are busy: parts left to pile up once (a slow moment, a heavier
// quality level) leave slots that go unused afterwards and hold a few MB each, with render targets
// already given up, for the rest of the run. Two queued keep its threads busy.
constexpr int kPartsInFlight = 2;

GLuint Compile(GLenum type, const char* version, const std::vector<const char*>& parts, std::string& error)
{
    std::vector<const char*> sources{version, shaders::kPrelude};
    sources.insert(sources.end(), parts.begin(), parts.end());
    GLuint s = glCreateShader(type);
    glShaderSource(s, GLsizei(sources.size()), sources.data(), nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

/// A one-texel picture of `rgba`, for a slot with nothing to show.
GLuint OneTexel(const std::uint8_t rgba[4])
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return tex;
}

GLuint Link(const char* version, const std::vector<const char*>& vs, const std::vector<const char*>& fs, std::string& error)
{
    GLuint v = Compile(GL_VERTEX_SHADER, version, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, version, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Features of the lit program, each a #define in its source.
enum LitFeature : unsigned {
    kMainTex = 1u << 0, kDecal1 = 1u << 1, kDecal2 = 1u << 2, kMatcap = 1u << 3, kTwoTone = 1u << 4,
    kReflect = 1u << 5, kReflectCube = 1u << 6, kSpecular = 1u << 7, kShadows = 1u << 8, kSoftShadows = 1u << 9,
    kFog = 1u << 10, kProjected = 1u << 11, kWet = 1u << 12, kGrade = 1u << 13,
};
constexpr const char* kFeatureNames[] = {"MAIN_TEX", "DECAL1", "DECAL2", "MATCAP", "TWO_TONE", "REFLECT",
                                         "REFLECT_CUBE", "SPECULAR", "SHADOWS", "SOFT_SHADOWS", "FOG", "PROJECTED", "WET",
                                         "GRADE"};

struct LitProgram {
    GLuint id = 0;
    std::int64_t globalsFrame = -1; ///< the frame whose view, light and fog it holds: the last it drew in
    std::int64_t madeFrame = 0;
    GLint viewProj, lightViewProj, movingViewProj, movingTexel, color, secondary, fresnel, reflection, metallic, emission,
        cameraPos, view, lightDir, lightColor, ambient, shadowTexel, skyTop, skyHorizon, fog, fogColor, decalInverse,
        decalForward, grade;
    void Locate()
    {
        auto u = [this](const char* n) { return glGetUniformLocation(id, n); };
        viewProj = u("uViewProj");
        lightViewProj = u("uLightViewProj"); movingViewProj = u("uMovingViewProj"); movingTexel = u("uMovingTexel");
        color = u("uColor"); secondary = u("uSecondary");
        fresnel = u("uFresnel"); reflection = u("uReflection"); metallic = u("uMetallic"); emission = u("uEmission");
        cameraPos = u("uCameraPos"); view = u("uView"); lightDir = u("uLightDir"); lightColor = u("uLightColor");
        ambient = u("uAmbient"); shadowTexel = u("uShadowTexel"); skyTop = u("uSkyTop");
        skyHorizon = u("uSkyHorizon"); fog = u("uFog"); fogColor = u("uFogColor");
        decalInverse = u("uDecalInverse"); decalForward = u("uDecalForward"); grade = u("uGrade");
        glUseProgram(id);
        glUniform1i(u("uMainTex"), kUnitMain);
        glUniform1i(u("uMatcapTex"), kUnitMatcap);
        glUniform1i(u("uDecal1Tex"), kUnitDecal1);
        glUniform1i(u("uDecal2Tex"), kUnitDecal2);
        glUniform1i(u("uCubeTex"), kUnitCube);
        glUniform1i(u("uShadowTex"), kUnitShadow);
        glUniform1i(u("uMovingShadowTex"), kUnitMovingShadow);
    }
};

// What every lit program of a frame shares.
struct FrameGlobals {
    Mat4 viewProj, view, lightViewProj, movingViewProj;
    Vec3 eye, toLight, lightColor, ambient, skyTop, skyHorizon, fogColor;
    Vec3 grade; ///< the colour effect's saturation, brightness, contrast factors, when shaded in
    float fog[4];
    float shadowTexel, movingTexel;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

void DeleteMesh(const GpuMesh& m)
{
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

struct CustomMesh {
    GpuMesh gpu;
    std::weak_ptr<const MeshData> source;
};

struct MeshKey {
    MeshKind kind;
    float sx, sy, sz, radius;
    int segments;
    bool operator==(const MeshKey&) const = default;
};
struct MeshKeyHash {
    std::size_t operator()(const MeshKey& k) const
    {
        auto f = [](float v) {
            std::uint32_t b;
            std::memcpy(&b, &v, 4);
            return std::size_t(b);
        };
        return (std::size_t(k.kind) * 1000003u) ^ f(k.sx) * 31 ^ f(k.sy) * 131 ^ f(k.sz) * 1031 ^ f(k.radius) * 7 ^
               std::size_t(k.segments);
    }
};

struct GpuTexture {
    GLuint name = 0;
    std::uint32_t version = 0;
    bool cube = false;
    std::weak_ptr<Texture> source;
};

// What the shader needs of a material, read from its property bag once a frame.
struct MaterialState {
    std::int64_t frame = -1;
    float color[4] = {1, 1, 1, 1};
    float secondary[4] = {1, 1, 1, 1};
    float fresnel[2] = {0, 3};
    float reflection[4] = {1, 1, 1, 0};
    float emission[3] = {0, 0, 0};
    float metallic = 0;
    GLuint mainTex = 0, matcapTex = 0, decal1 = 0, decal2 = 0, cubeTex = 0;
    unsigned features = 0; ///< LitFeature bits the material needs
    bool transparent = false;
};

struct DrawItem {
    const GpuMesh* mesh;
    MaterialState* material;
    unsigned features;
    Mat4 model;
    float normal[9];
    Vec3 centre;
    float radius;
    float distance;
    bool castShadows;
    bool road;
    bool ground;
    bool moving;          ///< moved within the last kStillFrames frames
    std::uint64_t caster; ///< who casts the shadow, for the still map's signature
    bool firstPass; ///< the mesh's own material, not an overlay pass drawn on top
    int layer;
};

// A picture projected along a projector's forward axis into its box (x, y, z in -0.5..0.5 of
// the projector object's scaled space).
struct DecalBox {
    Mat4 inverse;
    Vec3 forward;
    Vec3 centre;
    float radius;
    std::uint32_t mask;
    GLuint texture;
};

// One surface a projector reaches: the item drawn again with the projected picture.
struct DecalDraw {
    std::size_t item;
    std::size_t decal;
};

// Where a shadow caster was last frame, to tell moving objects from still ones.
struct Motion {
    Vec3 position, scale;
    Quat rotation;
    std::int64_t seen = 0;
    std::int64_t moved = std::numeric_limits<std::int64_t>::min() / 2;
};

struct Puff {
    Vec3 position, velocity;
    float age = 0, life = 1;
};

// The puffs of one car's smoke emitter, in a fixed pool: live ones first.
struct SmokeTrail {
    std::array<Puff, kMaxPuffs> puffs{};
    int count = 0;
    float owed = 0; ///< puffs due but not yet let out
    std::int64_t seen = 0;
};

// A scene's mesh renderers, gathered again only when its objects or components change: looking
// through every component of the city each frame was a good part of the frame's own time.
struct RendererList {
    Ref<const Scene> scene;
    unsigned long long stamp = 0;
    std::vector<MeshRenderer*> renderers;
};

struct ShadowTarget {
    GLuint fbo = 0, tex = 0;
    int size = 0;
    const ShadowQuality* quality = nullptr; ///< the level it was made for
    Mat4 viewProj;
};

std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// An orthographic box along the light around `centre` (in light space), `half` metres to a side.
Mat4 LightBox(const Mat4& lightView, const Vec3& centre, float half, float depth)
{
    Mat4 shift;
    shift.At(0, 3) = -centre.x;
    shift.At(1, 3) = -centre.y;
    shift.At(2, 3) = -(centre.z - depth / 2);
    return Mat4::Ortho(half, half, 0, depth) * shift * lightView;
}

// A light-space point moved onto whole texels, so shadow edges do not crawl as the box moves.
Vec3 SnapToTexels(Vec3 p, float half, int size)
{
    const float texel = 2 * half / float(size);
    p.x = std::floor(p.x / texel) * texel;
    p.y = std::floor(p.y / texel) * texel;
    return p;
}

void Rgba(float out[4], const Color& c)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Asphalt with white edge lines and a dashed centre line, one road width long.
TexturePtr MakeRoadTexture()
{
    auto t = std::make_shared<Texture>("road", 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned h = unsigned(x * 73856093u ^ y * 19349663u);
            float grain = float((h >> 8) % 17) / 255.0f;
            Color c{0.2f + grain, 0.2f + grain, 0.22f + grain, 1};
            bool edge = x == 3 || x == 4 || x == 59 || x == 60;
            bool centre = (x == 31 || x == 32) && (y % 32) < 18;
            if (edge || centre) c = {0.92f, 0.92f, 0.88f, 1};
            t->SetPixel(x, y, c);
        }
    return t;
}

// The pool of a headlight on the ground: white, fading out from the middle to its rim.
TexturePtr MakePoolTexture()
{
    auto t = std::make_shared<Texture>("headlight pool", 32, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            const float u = (float(x) + 0.5f) / 16 - 1, v = (float(y) + 0.5f) / 32 - 1;
            const float r = std::min(1.0f, u * u + v * v);
            t->SetPixel(x, y, {1, 1, 1, (1 - r) * (1 - r)});
        }
    return t;
}

class Renderer final : public GlRenderer {
public:
    explicit Renderer(bool gles) : m_gles(gles) {}
    ~Renderer() override;

    bool Init(std::string& error);
    void Render(Engine& engine, int width, int height) override;
    void BindFrame() override
    {
        ComposeWorld();
        glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
        glViewport(0, 0, m_width, m_height);
    }
    void KeepFrame(bool keep) override { m_keepFrame = keep; }
    void Present() override;
    Picture ReadFrame() override;
    std::uint32_t TextureName(const TexturePtr& texture) override;
    const RenderStats& Stats() const override { return m_stats; }
    const std::string& DriverName() const override { return m_driver; }

private:
    void EnsureTargets(int width, int height);
    void EnsureSceneTarget(int width, int height);
    /// Where the frame is drawn: its own picture while it is kept, else the window's framebuffer.
    GLuint FrameTarget() const { return m_keepFrame ? m_frameFbo : 0; }
    static void SetUpColorTarget(int width, int height, GLint filter);
    void EnsureShadowMap(ShadowTarget& target, int size);
    void PlaceShadows(Engine& engine, const Light& sun, const Vec3& eye, const Vec3& forward, int level);
    const GpuMesh& MeshFor(const Mesh& mesh);
    const GpuMesh& CustomMeshFor(const MeshDataPtr& data);
    GpuMesh Upload(const MeshData& data);
    MaterialState& StateOf(const Material& material);
    void Gather(Scene& scene, RendererList& list, const Frustum& frustum, const Vec3& eye);
    void BuildPasses(bool shadows);
    void DrawBatch(const GpuMesh& mesh, std::size_t firstInstance, GLsizei instances);
    void DrawShadows(const ShadowTarget& target, const std::vector<std::size_t>& order, std::size_t base);
    void DrawItems(const std::vector<std::size_t>& order, std::size_t base);
    void GatherDecals();
    void GatherSmoke(Engine& engine, const Vec3& eye);
    float Random01();
    /// The frame's headlights, as lamps that glow and, where the sun is weak, pools of light on
    /// the ground ahead; `poolShare` 0..1 is how much the pools show.
    void GatherBeams(const Frustum& frustum, const Vec3& eye, float poolShare);
    void DrawDecals(std::size_t base);
    LitProgram& Program(unsigned features);
    void UseProgram(LitProgram& program);
    /// Copies (stretches, grades) the world's picture of the last Render into the frame, once.
    void ComposeWorld();
    void Sweep();
    /// Lets go the programs not drawn with since frame `since`.
    void DropProgramsUnusedSince(std::int64_t since);
    /// Hands what was drawn since the last hand-over to a software rasteriser, waiting first
    /// while it still holds `kPartsInFlight` parts, unless `wait` is false (the world's last part,
    /// after which this thread builds the interface while the rasteriser fills).
    void HandOver(bool wait = true);

    bool m_gles;
    bool m_software = false;
    std::string m_driver;
    float m_anisotropy = 1;
    std::int64_t m_frame = 0;
    int m_scenesSeen = -1;          ///< `Engine::ScenesLoaded` at the last frame
    std::int64_t m_sceneFrame = 0;  ///< the frame the active scene was first drawn
    RenderStats m_stats;

    const char* m_version = "";
    std::unordered_map<unsigned, LitProgram> m_programs;
    LitProgram* m_current = nullptr;
    FrameGlobals m_globals;
    unsigned m_frameFeatures = 0;
    GLuint m_depthProgram = 0;
    // The sky, with the colour effect shaded in as the lit programs have it.
    struct SkyProgram {
        GLuint id = 0;
        GLint invViewProj = -1, cameraPos = -1, top = -1, horizon = -1, fog = -1, fogColor = -1, grade = -1;
    } m_sky;
    bool MakeSky();
    // The colour effect with and without sharpening (bit 0), a lookup table (bit 1), and read from
    // a smaller scene than the frame (bit 2).
    struct GradeProgram {
        GLuint id = 0;
        GLint values = -1;
        bool tried = false; ///< built once; a driver that cannot build it is not asked every frame
        std::int64_t usedFrame = 0;
    } m_grade[8];
    GradeProgram& Grade(bool sharpen, bool lut, bool scaled);
    // How the last world's picture is to go into the frame.
    struct Compose {
        bool pending = false;
        bool gradePass = false;
        bool sharpen = false;
        GLuint lut = 0;
        float values[4] = {};
        int worldWidth = 0, worldHeight = 0;
    } m_compose;
    GLint m_depthViewProj = -1;
    GLuint m_emptyVao = 0;

    int m_width = 0, m_height = 0;
    // The world is drawn into the scene target, at the quality level's share of the frame, and
    // from there copied (stretched) into the frame, where the interface is drawn over it.
    bool m_keepFrame = false;
    bool m_frameKept = false; ///< the last frame was drawn into the frame target
    GLuint m_frameFbo = 0, m_frameColor = 0;
    GLuint m_sceneFbo = 0, m_sceneColor = 0, m_depth = 0;
    int m_frameTargetWidth = 0, m_frameTargetHeight = 0;
    int m_sceneWidth = 0, m_sceneHeight = 0;
    ShadowTarget m_stillShadow, m_movingShadow;
    // The still map as last drawn: its light, level, centre in light space and what was in it.
    bool m_stillValid = false;
    Quat m_stillLight;
    int m_stillLevel = -1;
    Vec3 m_stillCentre;
    std::uint64_t m_stillSignature = 0;
    bool m_drawStill = false;
    bool m_movingEmpty = false; ///< the moving map holds nothing since it was last cleared
    std::unordered_map<const MeshRenderer*, Motion> m_motion;
    const ShadowQuality* m_quality = &kShadowQuality[2];

    GLuint m_white = 0, m_whiteCube = 0;
    GLuint m_clear = 0; ///< a see-through texel: an empty decal slot
    TexturePtr m_roadTexture;
    TexturePtr m_poolTexture;

    std::unordered_map<MeshKey, GpuMesh, MeshKeyHash> m_meshes;
    std::unordered_map<const MeshData*, CustomMesh> m_customMeshes;
    std::unordered_map<const Texture*, GpuTexture> m_textures;
    std::unordered_map<const Material*, MaterialState> m_materials;
    MaterialState m_defaultMaterial;
    MaterialState m_roadDefault;
    std::vector<DrawItem> m_items;
    // This frame's draw orders, and the instance data of all three passes in that order.
    std::vector<std::size_t> m_shadowOrder, m_movingOrder, m_opaqueOrder, m_transparentOrder;
    std::vector<float> m_instanceData;
    GLuint m_instanceVbo = 0;
    std::size_t m_unflushed = 0; ///< triangles drawn since the driver was last told to start on them
    GLsync m_parts[kPartsInFlight] = {}; ///< the parts handed over, as a ring
    int m_partsHeld = 0, m_oldestPart = 0;
    std::size_t m_instanceCapacity = 0; ///< bytes the instance buffer holds
    RendererList m_rendererLists[2]; ///< the active scene's, the persistent one's
    // The frame's spot lights (headlights) and what their glow and pool are drawn with.
    std::vector<const Light*> m_beams;
    std::vector<MaterialState> m_beamStates;
    // The frame's projectors, the items on the layers any of them reaches, and what each reaches.
    std::vector<const Decal*> m_decalComponents;
    std::vector<const SmokeEmitter*> m_emitters;
    std::unordered_map<const SmokeEmitter*, SmokeTrail> m_smoke;
    MaterialState m_smokeShades[4]; ///< the puffs by how thick they are
    std::uint32_t m_random = 0x2545f491u;
    std::vector<DecalBox> m_decals;
    std::vector<std::size_t> m_decalCandidates;
    std::vector<DecalDraw> m_decalDraws;
    MaterialState m_decalMaterial;
};

Renderer::~Renderer()
{
    for (GLsync part : m_parts)
        if (part) glDeleteSync(part);
    for (auto& [key, m] : m_meshes) DeleteMesh(m);
    for (auto& [key, m] : m_customMeshes) DeleteMesh(m.gpu);
    for (auto& [key, t] : m_textures) glDeleteTextures(1, &t.name);
    GLuint textures[] = {m_frameColor, m_sceneColor, m_stillShadow.tex, m_movingShadow.tex, m_white, m_whiteCube, m_clear};
    glDeleteTextures(GLsizei(std::size(textures)), textures);
    GLuint fbos[] = {m_frameFbo, m_sceneFbo, m_stillShadow.fbo, m_movingShadow.fbo};
    glDeleteFramebuffers(4, fbos);
    glDeleteRenderbuffers(1, &m_depth);
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteBuffers(1, &m_instanceVbo);
    for (auto& [features, p] : m_programs) glDeleteProgram(p.id);
    for (GLuint p : {m_depthProgram, m_sky.id}) glDeleteProgram(p);
    for (const GradeProgram& g : m_grade) glDeleteProgram(g.id);
}

bool Renderer::Init(std::string& error)
{
    auto text = [](GLenum what) {
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "?");
    };
    const std::string renderer = text(GL_RENDERER);
    m_driver = text(GL_VERSION) + ", " + renderer;
    // A software rasteriser pays for every texture sample on the CPU: it gets plain trilinear-free
    // filtering and one shadow sample, which keeps it near the frame rate of a phone's GPU.
    m_software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                 renderer.find("SwiftShader") != std::string::npos;
    // Roads and ground seen at a grazing angle stay sharp with anisotropic filtering.
    if (!m_software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_anisotropy);
        m_anisotropy = std::clamp(m_anisotropy, 1.0f, 8.0f);
    }
    const char* version = m_gles ? "#version 300 es\n" : "#version 330 core\n";
    m_version = version;
    // The most common program up front, so a broken driver shows at once; the others as they are
    // first drawn (each one costs the driver a megabyte or more).
    if (!Program(kMainTex | kShadows | kFog | kGrade).id) {
        error = "the lit shader does not build on this driver";
        return false;
    }
    m_depthProgram = Link(version, {shaders::kDepthVertex}, {shaders::kDepthFragment}, error);
    if (!m_depthProgram || !MakeSky()) return false;
    m_depthViewProj = glGetUniformLocation(m_depthProgram, "uViewProj");
    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_instanceVbo);

    const std::uint8_t white[4] = {255, 255, 255, 255}, clear[4] = {0, 0, 0, 0};
    m_white = OneTexel(white);
    m_clear = OneTexel(clear);
    glGenTextures(1, &m_whiteCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_whiteCube);
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (!m_gles) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);

    m_roadTexture = MakeRoadTexture();
    m_poolTexture = MakePoolTexture();
    m_defaultMaterial.mainTex = m_white;
    m_roadDefault.mainTex = TextureName(m_roadTexture);
    m_roadDefault.features = kMainTex;
    EnsureShadowMap(m_stillShadow, 1);
    EnsureShadowMap(m_movingShadow, 1);
    return true;
}

bool Renderer::MakeSky()
{
    SkyProgram& sky = m_sky;
    std::string error;
    sky.id = Link(m_version, {shaders::kSkyVertex},
                  {"#define GRADE\n", shaders::kSkyFunction, shaders::kGradeFunction, shaders::kSkyFragment}, error);
    if (!sky.id) {
        LogError("gl", error);
        return false;
    }
    auto u = [&sky](const char* n) { return glGetUniformLocation(sky.id, n); };
    sky.invViewProj = u("uInvViewProj");
    sky.cameraPos = u("uCameraPos");
    sky.top = u("uSkyTop");
    sky.horizon = u("uSkyHorizon");
    sky.fog = u("uFog");
    sky.fogColor = u("uFogColor");
    sky.grade = u("uGrade");
    return true;
}

Renderer::GradeProgram& Renderer::Grade(bool sharpen, bool lut, bool scaled)
{
    GradeProgram& g = m_grade[(sharpen ? 1 : 0) | (lut ? 2 : 0) | (scaled ? 4 : 0)];
    g.usedFrame = m_frame;
    if (g.tried) return g;
    g.tried = true;
    std::string defines;
    if (sharpen) defines += "#define SHARPEN\n";
    if (lut) defines += "#define LUT\n";
    if (scaled) defines += "#define SCALED\n";
    std::string error;
    g.id = Link(m_version, {shaders::kScreenVertex}, {defines.c_str(), shaders::kGradeFragment}, error);
    if (!g.id) {
        LogError("gl", error);
        return g;
    }
    glUseProgram(g.id);
    glUniform1i(glGetUniformLocation(g.id, "uScene"), kUnitScene);
    glUniform1i(glGetUniformLocation(g.id, "uLut"), kUnitLut);
    g.values = glGetUniformLocation(g.id, "uGrade");
    glUseProgram(0);
    return g;
}

// The frame's own picture exists only while frames are kept (for reading them back).
void Renderer::EnsureTargets(int width, int height)
{
    m_width = width;
    m_height = height;
    m_frameKept = m_keepFrame;
    if (!m_keepFrame && m_frameTargetWidth > 0) {
        // Frames are no longer read back: the picture need not take memory.
        glBindTexture(GL_TEXTURE_2D, m_frameColor);
        SetUpColorTarget(1, 1, GL_NEAREST);
        m_frameTargetWidth = m_frameTargetHeight = 0;
    }
    if (!m_keepFrame || (width == m_frameTargetWidth && height == m_frameTargetHeight)) return;
    m_frameTargetWidth = width;
    m_frameTargetHeight = height;
    if (!m_frameFbo) {
        glGenFramebuffers(1, &m_frameFbo);
        glGenTextures(1, &m_frameColor);
    }
    glBindTexture(GL_TEXTURE_2D, m_frameColor);
    SetUpColorTarget(width, height, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_frameColor, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::SetUpColorTarget(int width, int height, GLint filter)
{
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Where the world is drawn, with its depth. Filtered, since a smaller one is read between its
// texels when it is stretched over the frame.
void Renderer::EnsureSceneTarget(int width, int height)
{
    if (m_sceneFbo && m_sceneWidth == width && m_sceneHeight == height) return;
    if (!m_sceneFbo) {
        glGenFramebuffers(1, &m_sceneFbo);
        glGenTextures(1, &m_sceneColor);
        glGenRenderbuffers(1, &m_depth);
    }
    m_sceneWidth = width;
    m_sceneHeight = height;
    glBindTexture(GL_TEXTURE_2D, m_sceneColor);
    SetUpColorTarget(width, height, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) LogError("gl", "scene target incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::EnsureShadowMap(ShadowTarget& target, int size)
{
    if (size == target.size && m_quality == target.quality) return;
    target.quality = m_quality;
    target.size = size;
    if (&target == &m_stillShadow) m_stillValid = false;
    if (!target.tex) {
        glGenTextures(1, &target.tex);
        glGenFramebuffers(1, &target.fbo);
    }
    glBindTexture(GL_TEXTURE_2D, target.tex);
    // 16 bits over the light's 300 m are 5 mm steps, finer than any bias: half the memory and
    // the bandwidth of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // A linear lookup compares four texels: free on a GPU, four times the work on a software
    // rasteriser, where one sample has to do below the high quality level.
    const GLint filter = m_software && m_quality != &kShadowQuality[2] ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GpuMesh Renderer::Upload(const MeshData& data)
{
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 4), data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    for (GLuint a = 0; a < kInstanceVectors; ++a) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + a);
        glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
    }
    glBindVertexArray(0);
    g.count = GLsizei(data.indices.size());
    return g;
}

const GpuMesh& Renderer::CustomMeshFor(const MeshDataPtr& data)
{
    // Uploaded once per set of triangles; the entry goes when its triangles do (see Sweep).
    CustomMesh& c = m_customMeshes[data.get()];
    if (c.gpu.vao && c.source.lock() != data) {
        DeleteMesh(c.gpu);
        c.gpu = {};
    }
    if (!c.gpu.vao) {
        c.gpu = Upload(*data);
        c.source = data;
    }
    return c.gpu;
}

const GpuMesh& Renderer::MeshFor(const Mesh& mesh)
{
    if (mesh.kind == MeshKind::Custom) return CustomMeshFor(mesh.data);
    MeshKey key{mesh.kind, 1, 1, 1, 0, mesh.segments};
    if (!IsUnitMeshKind(mesh.kind)) {
        key.sx = mesh.size.x;
        key.sy = mesh.size.y;
        key.sz = mesh.size.z;
        key.radius = mesh.radius;
    }
    if (mesh.kind == MeshKind::Box || mesh.kind == MeshKind::Plane) key.segments = 0;
    auto it = m_meshes.find(key);
    if (it != m_meshes.end()) return it->second;
    return m_meshes.emplace(key, Upload(BuildMesh(mesh))).first->second;
}

std::uint32_t Renderer::TextureName(const TexturePtr& texture)
{
    if (!texture || texture->width <= 0 || texture->height <= 0) return m_white;
    const bool cube = texture->isCube && texture->height == texture->width * 6;
    const std::size_t bytes = std::size_t(texture->width) * texture->height * 4;
    if (auto held = m_textures.find(texture.get()); held != m_textures.end()) {
        const GpuTexture& g = held->second;
        if (g.name && g.source.lock() == texture && g.version == texture->version && g.cube == cube) return g.name;
    }
    texture->EnsurePixels();
    if (texture->rgba.size() < bytes) return cube ? m_whiteCube : m_white;
    GpuTexture& g = m_textures[texture.get()];
    if (g.name && (g.source.lock() != texture || g.cube != cube)) {
        glDeleteTextures(1, &g.name);
        g.name = 0;
    }
    if (!g.name) glGenTextures(1, &g.name);
    g.source = texture;
    g.version = texture->version;
    g.cube = cube;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(target, g.name);
    if (cube) {
        const int face = texture->width;
        for (int f = 0; f < 6; ++f)
            glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, face, face, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         texture->rgba.data() + std::size_t(f) * face * face * 4);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->rgba.data());
    }
    glGenerateMipmap(target);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, m_software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, cube ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, cube ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    if (m_anisotropy > 1 && !cube) glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, m_anisotropy);
    // The driver's copy is enough for a picture made in code: it is drawn again if ever wanted.
    texture->ReleasePixels();
    return g.name;
}

MaterialState& Renderer::StateOf(const Material& material)
{
    MaterialState& s = m_materials[&material];
    if (s.frame == m_frame) return s;
    s = MaterialState{};
    s.frame = m_frame;
    s.mainTex = m_white;
    bool twoTone = false;
    bool wetWhenMetallic = false;
    float fresnelScale = 1;
    // One walk over the bag per material and frame; the names are the ones the game's models set.
    for (const auto& [name, value] : material.Properties()) {
        const Color* c = std::get_if<Color>(&value);
        const float* f = std::get_if<float>(&value);
        const TexturePtr* t = std::get_if<TexturePtr>(&value);
        if (name == "_Color" && c) Rgba(s.color, *c);
        else if (name == "_SecondaryPaint" && c) { Rgba(s.secondary, *c); twoTone = true; }
        else if (name == "_FresnelScale" && f) fresnelScale = *f;
        else if (name == "_FresnelPaintExponent" && f) s.fresnel[1] = *f;
        else if (name == "_ReflectionIntensity" && f) s.reflection[3] = *f;
        else if (name == "_ReflectionColor" && c) { s.reflection[0] = c->r; s.reflection[1] = c->g; s.reflection[2] = c->b; }
        else if (name == "_Metallic" && f) s.metallic = Clamp01(*f);
        else if (name == "_EmissionColor" && c) { s.emission[0] = c->r; s.emission[1] = c->g; s.emission[2] = c->b; }
        else if (name == "_MetallicIsWet" && f) wetWhenMetallic = *f > 0;
        else if (t && *t) {
            if (name == "_MainTex") { s.mainTex = TextureName(*t); s.features |= kMainTex; }
            else if (name == "_MatcapTexture") { s.matcapTex = TextureName(*t); s.features |= kMatcap; }
            else if (name == "_1Decal") { s.decal1 = TextureName(*t); s.features |= kDecal1; }
            else if (name == "_2Decal") { s.decal2 = TextureName(*t); s.features |= kDecal2; }
            else if (name == "_ReflectionCubeMap" && (*t)->isCube) { s.cubeTex = TextureName(*t); s.features |= kReflectCube; }
        }
    }
    s.fresnel[0] = twoTone ? std::max(fresnelScale, 0.0f) : 0;
    if (s.fresnel[0] > 0) s.features |= kTwoTone;
    if (s.reflection[3] > 0) s.features |= kReflect;
    else s.features &= ~unsigned(kReflectCube | kMatcap); // a matcap shows by the reflection strength
    if (s.reflection[3] > 0 || s.metallic > 0) s.features |= kSpecular;
    // Ground whose shine is water: it mirrors the sky at a low angle rather than looking metal.
    if (wetWhenMetallic && s.metallic > 0) s.features |= kWet;
    // Car bodies and tyres (the materials with decals) share one program: both decal slots, the
    // two-tone paint and the reflection, each at no strength where the material has none, draw
    // the same picture, and every program costs the driver a megabyte or more.
    if (s.features & (kDecal1 | kDecal2)) {
        if (!(s.features & kDecal1)) s.decal1 = m_clear;
        if (!(s.features & kDecal2)) s.decal2 = m_clear;
        s.features |= kDecal1 | kDecal2 | kTwoTone | kReflect;
    }
    s.transparent = s.color[3] < 0.995f;
    return s;
}

void Renderer::Gather(Scene& scene, RendererList& list, const Frustum& frustum, const Vec3& eye)
{
    if (list.scene.get() != &scene || list.stamp != scene.StructureStamp()) {
        list.renderers.clear();
        scene.FindObjectsOfType(list.renderers, true);
        list.scene = &scene;
        list.stamp = scene.StructureStamp();
    }
    for (MeshRenderer* r : list.renderers) {
        if (r->IsDestroyed() || !r->gameObject().ActiveInHierarchy()) continue;
        if (!r->IsEnabled() || (r->mesh.kind == MeshKind::Custom && (!r->mesh.data || r->mesh.data->indices.empty()))) continue;
        const GameObject& o = r->gameObject();
        Vec3 pos = o.Position();
        Quat rot = o.Rotation();
        Vec3 scale = o.LossyScale();
        Vec3 extents = MeshExtents(r->mesh).Scaled(scale);
        float radius = 0.5f * Vec3{std::abs(extents.x), std::abs(extents.y), std::abs(extents.z)}.Length() + 0.01f;
        const float distance = (pos - eye).Length();
        // Small things far away (lamps, badges, a distant car's mirrors) cover less than a pixel
        // or two: they are left out of the view, though they may still cast a shadow.
        bool visible = frustum.SphereVisible(pos, radius) && radius >= m_quality->detail * distance &&
                             (r->mesh.facing == Vec3{} || (eye - pos).Dot(rot * r->mesh.facing) > 0);
        if (!visible && !r->castShadows) {
            ++m_stats.culled;
            continue;
        }
        Vec3 drawScale = IsUnitMeshKind(r->mesh.kind) ? scale.Scaled(UnitMeshScale(r->mesh)) : scale;
        const bool round = r->mesh.kind == MeshKind::Cylinder || r->mesh.kind == MeshKind::Sphere || r->mesh.kind == MeshKind::RoundedBox;
        const GpuMesh* meshPtr = nullptr;
        const float coarseFrom = kCoarseDistance * m_quality->coarse;
        if (round && distance > coarseFrom && r->mesh.segments > 8) {
            Mesh coarse = r->mesh;
            // A quarter of them from twice as far.
            const int fewest = r->mesh.kind == MeshKind::RoundedBox ? 4 : 6;
            coarse.segments = std::max(fewest, r->mesh.segments / (distance > 2 * coarseFrom ? 4 : 2));
            meshPtr = &MeshFor(coarse);
        } else if (r->mesh.coarsest && distance - radius > r->mesh.coarsestFrom * m_quality->coarse) {
            meshPtr = r->mesh.coarsest->indices.empty() ? nullptr : &CustomMeshFor(r->mesh.coarsest);
        } else if (r->mesh.coarse && distance - radius > r->mesh.coarseFrom * m_quality->coarse) {
            // From its nearest point: one mesh may spread over a block (a street's trees).
            meshPtr = r->mesh.coarse->indices.empty() ? nullptr : &CustomMeshFor(r->mesh.coarse);
        } else {
            meshPtr = &MeshFor(r->mesh);
        }
        if (!meshPtr) {
            // A step with no triangles: nothing of it shows from this far (a crossing's stripes);
            // a shadow it casts is its full mesh's.
            if (!r->castShadows) {
                ++m_stats.culled;
                continue;
            }
            visible = false;
            meshPtr = &MeshFor(r->mesh);
        }
        const GpuMesh& mesh = *meshPtr;
        const bool road = r->mesh.kind == MeshKind::RoadStrip;
        // Ground pieces lie under everything: they receive shadows, and casting them would fill
        // the whole shadow map for nothing.
        const bool ground = road || r->mesh.kind == MeshKind::Plane;
        bool moving = false;
        std::uint64_t caster = 0;
        if (r->castShadows && !ground) {
            Motion& m = m_motion[r];
            if (m.seen != 0 && (m.position != pos || m.rotation != rot || m.scale != scale)) m.moved = m_frame;
            m.position = pos;
            m.rotation = rot;
            m.scale = scale;
            m.seen = m_frame;
            moving = m_frame - m.moved < kStillFrames;
            std::uint32_t size[3];
            std::memcpy(size, &r->mesh.size, sizeof size);
            caster = Mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(r)) ^ Mix(size[0] ^ (std::uint64_t(size[1]) << 32)) ^
                         Mix(size[2] + std::uint64_t(r->mesh.kind)));
        }
        auto add = [&](MaterialState* state, bool castShadows, bool inView, bool firstPass) {
            // A road strip without a picture of its own gets the generated road surface.
            unsigned features = state->features | (road ? unsigned(kMainTex) : 0u);
            DrawItem item{&mesh, inView ? state : nullptr, features, Mat4::Trs(pos, rot, drawScale), {}, pos, radius,
                          distance, castShadows && !ground, road, ground, moving, caster, firstPass, o.layer};
            NormalMatrix(rot, drawScale, item.normal);
            m_items.push_back(item);
        };
        if (r->materials.empty()) {
            add(road ? &m_roadDefault : &m_defaultMaterial, r->castShadows, visible, true);
            continue;
        }
        // Each further material draws the mesh again on top, as an overlay pass.
        bool first = true;
        for (const MaterialPtr& m : r->materials) {
            add(m ? &StateOf(*m) : (road ? &m_roadDefault : &m_defaultMaterial), first && r->castShadows, visible, first);
            first = false;
        }
    }
}

void Renderer::BuildPasses(bool shadows)
{
    m_shadowOrder.clear();
    m_movingOrder.clear();
    m_opaqueOrder.clear();
    m_transparentOrder.clear();
    if (shadows) {
        const Frustum still(m_stillShadow.viewProj);
        const Frustum moving(m_movingShadow.viewProj);
        // What stands still in the still map, as a sum that does not depend on the order of the
        // scene: when it differs from the one last drawn, the map is drawn again.
        std::uint64_t signature = 0;
        // A caster less than three texels of its map across leaves no shadow worth its
        // triangles (a steering wheel's rim pieces, a badge): by its size alone, so the still
        // map's set does not change as the car moves.
        const ShadowQuality& q = *m_quality;
        const float stillLeast = 3 * q.stillHalf / float(q.stillSize);
        const float movingLeast = 3 * q.movingHalf / float(q.movingSize);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const DrawItem& item = m_items[i];
            if (!item.castShadows || (item.material && item.material->transparent)) continue;
            if (item.moving) {
                if (item.radius >= movingLeast && moving.SphereVisible(item.centre, item.radius)) m_movingOrder.push_back(i);
            } else if (item.radius >= stillLeast && still.SphereVisible(item.centre, item.radius)) {
                m_shadowOrder.push_back(i);
                signature += item.caster;
            }
        }
        if (signature != m_stillSignature) m_drawStill = true;
        m_stillSignature = signature;
        if (!m_drawStill) m_shadowOrder.clear();
        // Depth only: everything with the same mesh goes in one call.
        auto byMesh = [this](std::size_t a, std::size_t b) { return m_items[a].mesh < m_items[b].mesh; };
        std::sort(m_shadowOrder.begin(), m_shadowOrder.end(), byMesh);
        std::sort(m_movingOrder.begin(), m_movingOrder.end(), byMesh);
    }
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (const MaterialState* m = m_items[i].material) (m->transparent ? m_transparentOrder : m_opaqueOrder).push_back(i);
    // Solid objects by program, material and mesh, so that each run is one instanced call, near to
    // far within a run so hidden pixels fail the depth test before they are shaded; ground
    // pieces, which everything else stands on, last.
    std::sort(m_opaqueOrder.begin(), m_opaqueOrder.end(), [this](std::size_t a, std::size_t b) {
        const DrawItem& x = m_items[a];
        const DrawItem& y = m_items[b];
        if (x.ground != y.ground) return y.ground;
        if (x.features != y.features) return x.features < y.features;
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return x.distance < y.distance;
    });
    std::sort(m_transparentOrder.begin(), m_transparentOrder.end(),
              [this](std::size_t a, std::size_t b) { return m_items[a].distance > m_items[b].distance; });

    m_instanceData.clear();
    auto instance = [this](const DrawItem& item) {
        m_instanceData.insert(m_instanceData.end(), item.model.m, item.model.m + 16);
        for (int c = 0; c < 3; ++c) {
            m_instanceData.insert(m_instanceData.end(), item.normal + c * 3, item.normal + c * 3 + 3);
            m_instanceData.push_back(0);
        }
    };
    for (const auto* order : {&m_shadowOrder, &m_movingOrder, &m_opaqueOrder, &m_transparentOrder})
        for (std::size_t i : *order) instance(m_items[i]);
    for (const DecalDraw& d : m_decalDraws) instance(m_items[d.item]);
}

float Renderer::Random01()
{
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return float(m_random & 0xffffu) / 65535.0f;
}

void Renderer::GatherSmoke(Engine& engine, const Vec3& eye)
{
    const float dt = std::clamp(engine.clock.deltaTime, 0.0f, 0.1f);
    VehicleKit* kit = engine.services.vehicles;
    for (const SmokeEmitter* e : m_emitters) {
        SmokeTrail& t = m_smoke[e];
        t.seen = m_frame;
        for (int i = 0; i < t.count;) {
            Puff& p = t.puffs[std::size_t(i)];
            p.age += dt;
            if (p.age >= p.life) {
                p = t.puffs[std::size_t(--t.count)];
                continue;
            }
            // Thrown out by the tyre, slowed by the air, rising as it warms.
            p.position += p.velocity * dt;
            p.velocity *= std::exp(-1.8f * dt);
            p.velocity.y += 0.5f * dt;
            ++i;
        }
        const GameObject* root = &e->gameObject();
        while (root->Parent()) root = root->Parent();
        VehicleController* car = kit ? kit->VehicleOf(*root) : nullptr;
        const int cap = std::clamp(e->maxParticles, 0, kMaxPuffs);
        if (car && cap > 0 && dt > 0)
            for (Wheel w : {Wheel::RearLeft, Wheel::RearRight}) {
                WheelHit hit;
                if (!car->GetGroundHit(w, hit)) continue;
                const float slide = std::clamp((std::abs(hit.sidewaysSlip) - 0.15f) / 0.35f, 0.0f, 1.0f);
                const float spin = std::clamp((std::abs(hit.forwardSlip) - 0.4f) / 0.5f, 0.0f, 1.0f);
                t.owed += std::max(slide, spin) * kPuffsPerSecond * dt;
                for (; t.owed >= 1; t.owed -= 1) {
                    // A full pool gives up its oldest puff, so the smoke stays at the tyres.
                    std::size_t slot = std::size_t(t.count);
                    if (t.count < cap) ++t.count;
                    else
                        for (std::size_t k = 0; k < std::size_t(cap); ++k)
                            if (k == 0 || t.puffs[k].age / t.puffs[k].life > t.puffs[slot].age / t.puffs[slot].life) slot = k;
                    Puff& p = t.puffs[slot];
                    p.position = hit.point + Vec3{0, 0.25f, 0};
                    p.velocity = {(Random01() - 0.5f) * 2.0f, 0.4f + Random01() * 0.6f, (Random01() - 0.5f) * 2.0f};
                    p.age = 0;
                    p.life = kPuffLife * (0.7f + 0.6f * Random01());
                }
                t.owed = std::min(t.owed, 1.0f);
                if (t.count > cap) t.count = cap;
            }
        if (t.count == 0) continue;
        const Color colour = car ? car->WheelsSmokeColor() : Color{0.9f, 0.9f, 0.9f, 1};
        for (int q = 0; q < 4; ++q) {
            MaterialState& m = m_smokeShades[q];
            const float a = 0.12f + 0.11f * float(q);
            m.color[0] = colour.r, m.color[1] = colour.g, m.color[2] = colour.b, m.color[3] = a;
            // Smoke glows a little with the light it scatters, so its far side is not black.
            m.emission[0] = colour.r * 0.35f, m.emission[1] = colour.g * 0.35f, m.emission[2] = colour.b * 0.35f;
            m.mainTex = m_white;
            m.features = 0;
            m.transparent = true;
        }
        Mesh ball;
        ball.kind = MeshKind::Sphere;
        ball.segments = 12;
        const GpuMesh& mesh = MeshFor(ball);
        for (int i = 0; i < t.count; ++i) {
            const Puff& p = t.puffs[std::size_t(i)];
            const float u = p.age / p.life;
            // Thickest just after it leaves the tyre, thinning and spreading as it goes.
            const float thick = std::min(1.0f, p.age * 10.0f) * (1.0f - u);
            const int q = std::clamp(int(thick * 4.0f), 0, 3);
            if (thick < 0.05f) continue;
            const float size = 0.5f + 2.4f * u;
            const Vec3 scale{size, size * 0.8f, size};
            DrawItem item{&mesh, &m_smokeShades[q], 0u, Mat4::Trs(p.position, Quat::Identity(), scale), {}, p.position,
                          size * 0.5f, (p.position - eye).Length(), false, false, false, false, 0, false, -1};
            NormalMatrix(Quat::Identity(), scale, item.normal);
            m_items.push_back(item);
        }
    }
}

void Renderer::GatherBeams(const Frustum& frustum, const Vec3& eye, float poolShare)
{
    // Sized once, before any item points into it.
    m_beamStates.assign(m_beams.size() * 2, MaterialState{});
    const Mesh lampMesh{MeshKind::Sphere, {0.24f, 0.16f, 0.24f}, 0.1f, 8};
    const Mesh poolMesh{MeshKind::Plane, {3.6f, 1, 14}};
    const GpuMesh& lamp = MeshFor(lampMesh);
    const GpuMesh& pool = MeshFor(poolMesh);
    auto add = [&](const GpuMesh& mesh, const Mesh& shape, MaterialState& state, Vec3 at, Quat rot, float radius) {
        if (!frustum.SphereVisible(at, radius)) return;
        const Vec3 scale = IsUnitMeshKind(shape.kind) ? UnitMeshScale(shape) : Vec3::One();
        DrawItem item{&mesh, &state, state.features, Mat4::Trs(at, rot, scale), {}, at, radius, (at - eye).Length(),
                      false, false, false, true, 0, false, -1};
        NormalMatrix(rot, scale, item.normal);
        m_items.push_back(item);
    };
    for (std::size_t i = 0; i < m_beams.size(); ++i) {
        const Light& light = *m_beams[i];
        const GameObject& o = light.gameObject();
        const float k = std::min(light.intensity, 1.5f);
        const Color c = light.color;
        MaterialState& glow = m_beamStates[2 * i];
        glow.frame = m_frame;
        glow.mainTex = m_white;
        glow.color[0] = c.r, glow.color[1] = c.g, glow.color[2] = c.b, glow.color[3] = 0.9f * std::min(k, 1.0f);
        glow.emission[0] = c.r * k * 1.4f, glow.emission[1] = c.g * k * 1.4f, glow.emission[2] = c.b * k * 1.4f;
        glow.transparent = true;
        add(lamp, lampMesh, glow, o.Position(), o.Rotation(), 0.2f);
        if (poolShare < 0.05f) continue;
        // The pool lies flat on the ground the car stands on, ahead of the lamp.
        Vec3 ahead = o.Forward();
        ahead.y = 0;
        if (ahead.Length() < 1e-3f) continue;
        ahead = ahead.Normalized();
        const GameObject* car = &o;
        while (car->Parent()) car = car->Parent();
        Vec3 at = o.Position() + ahead * 8.5f;
        at.y = car->Position().y + 0.05f;
        MaterialState& spot = m_beamStates[2 * i + 1];
        spot.frame = m_frame;
        spot.mainTex = TextureName(m_poolTexture);
        spot.features = kMainTex;
        const float a = 0.42f * k * poolShare;
        spot.color[0] = c.r, spot.color[1] = c.g, spot.color[2] = c.b, spot.color[3] = a;
        spot.emission[0] = c.r * a * 2.5f, spot.emission[1] = c.g * a * 2.5f, spot.emission[2] = c.b * a * 2.5f;
        spot.transparent = true;
        add(pool, poolMesh, spot, at, Quat::Euler(0, std::atan2(ahead.x, ahead.z) * 57.29578f, 0), 7.5f);
    }
}

void Renderer::GatherDecals()
{
    m_decals.clear();
    m_decalCandidates.clear();
    m_decalDraws.clear();
    std::uint32_t layers = 0;
    for (const Decal* d : m_decalComponents) {
        const TexturePtr picture = d->ProjectedPicture();
        if (!picture) continue;
        const GameObject& o = d->gameObject();
        const Vec3 pos = o.Position();
        const Quat rot = o.Rotation();
        const Vec3 scale = o.LossyScale();
        m_decals.push_back({Mat4::Trs(pos, rot, scale).Inverse(), rot * Vec3::Forward(), pos,
                            0.5f * Vec3{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}.Length(), d->LayerMask(),
                            TextureName(picture)});
        layers |= d->LayerMask();
    }
    if (m_decals.empty()) return;
    // One pass over the frame's items keeps those on a reached layer (the car's few pieces), so the
    // cost per projector does not grow with the city.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const DrawItem& item = m_items[i];
        if (item.material && item.firstPass && item.layer >= 0 && item.layer < 32 && (layers & (1u << item.layer)))
            m_decalCandidates.push_back(i);
    }
    for (std::size_t d = 0; d < m_decals.size(); ++d) {
        const DecalBox& box = m_decals[d];
        for (std::size_t i : m_decalCandidates) {
            const DrawItem& item = m_items[i];
            if (!(box.mask & (1u << item.layer))) continue;
            if ((item.centre - box.centre).Length() > item.radius + box.radius) continue;
            m_decalDraws.push_back({i, d});
        }
    }
}

void Renderer::DrawDecals(std::size_t base)
{
    if (m_decalDraws.empty()) return;
    LitProgram& program = Program(kProjected | m_frameFeatures);
    if (!program.id) return;
    UseProgram(program);
    const MaterialState& m = m_decalMaterial;
    glUniform4fv(program.color, 1, m.color);
    glUniform4fv(program.secondary, 1, m.secondary);
    glUniform2fv(program.fresnel, 1, m.fresnel);
    glUniform4fv(program.reflection, 1, m.reflection);
    glUniform1f(program.metallic, m.metallic);
    glUniform3fv(program.emission, 1, m.emission);
    // On the surface itself: drawn over the pixels already there, pulled a hair towards the eye.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glActiveTexture(GL_TEXTURE0 + kUnitMain);
    std::size_t shown = std::size_t(-1);
    for (std::size_t k = 0; k < m_decalDraws.size(); ++k) {
        const DecalDraw& d = m_decalDraws[k];
        if (d.decal != shown) {
            shown = d.decal;
            const DecalBox& box = m_decals[d.decal];
            glUniformMatrix4fv(program.decalInverse, 1, GL_FALSE, box.inverse.m);
            glUniform3f(program.decalForward, box.forward.x, box.forward.y, box.forward.z);
            glBindTexture(GL_TEXTURE_2D, box.texture);
        }
        DrawBatch(*m_items[d.item].mesh, base + k, 1);
        ++m_stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawBatch(const GpuMesh& mesh, std::size_t firstInstance, GLsizei instances)
{
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const std::size_t base = firstInstance * kInstanceStride;
    for (GLuint a = 0; a < kInstanceVectors; ++a)
        glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, instances);
    // A software rasteriser starts filling only what it was handed: handing it the pass in parts
    // lets its threads fill one part while this thread transforms the next.
    if (!m_software) return;
    m_unflushed += std::size_t(mesh.count / 3) * std::size_t(instances);
    if (m_unflushed >= kFlushTriangles) HandOver();
}

void Renderer::HandOver(bool wait)
{
    m_unflushed = 0;
    glFlush();
    GLsync part = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (m_partsHeld < kPartsInFlight) {
        m_parts[(m_oldestPart + m_partsHeld++) % kPartsInFlight] = part;
        return;
    }
    GLsync& oldest = m_parts[m_oldestPart];
    // Parts finish in order: a later fence also stands for the one given up unwaited.
    if (wait) glClientWaitSync(oldest, 0, 1'000'000'000);
    glDeleteSync(oldest);
    oldest = part;
    m_oldestPart = (m_oldestPart + 1) % kPartsInFlight;
}

void Renderer::DrawShadows(const ShadowTarget& target, const std::vector<std::size_t>& order, std::size_t base)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.size, target.size);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (order.empty()) return;
    glUseProgram(m_depthProgram);
    glUniformMatrix4fv(m_depthViewProj, 1, GL_FALSE, target.viewProj.m);
    // The faces turned to the light only: half the triangles. Culling those instead (keeping the
    // far sides) let light leak along kerbs and slabs whose undersides lie on the road.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glEnable(GL_CULL_FACE);
    for (std::size_t i = 0; i < order.size();) {
        const GpuMesh* mesh = m_items[order[i]].mesh;
        std::size_t end = i + 1;
        while (end < order.size() && m_items[order[end]].mesh == mesh) ++end;
        DrawBatch(*mesh, base + i, GLsizei(end - i));
        ++m_stats.shadowDrawCalls;
        i = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (m_software) HandOver();
}

void Renderer::PlaceShadows(Engine& engine, const Light& sun, const Vec3& eye, const Vec3& forward, int level)
{
    const ShadowQuality& q = kShadowQuality[level];
    EnsureShadowMap(m_stillShadow, q.stillSize);
    EnsureShadowMap(m_movingShadow, q.movingSize);
    // Around the player's car when there is one near the view, else around a point ahead.
    Vec3 car = eye + forward * 8.0f;
    if (VehicleKit* kit = engine.services.vehicles)
        if (VehicleController* v = kit->PlayerVehicle())
            if (GameObject* o = v->Object(); o && o->ActiveInHierarchy() && (o->Position() - eye).Length() < 40)
                car = o->Position();
    const Quat lightRot = sun.gameObject().Rotation();
    const Mat4 lightView = Mat4::View({0, 0, 0}, lightRot);
    // The still map reaches further ahead than behind: that is where the car is going.
    const Vec3 ahead = lightView.TransformPoint(car + forward * (q.stillHalf * 0.35f));
    const bool moved = std::abs(ahead.x - m_stillCentre.x) > q.stillHalf * kRecentre ||
                       std::abs(ahead.y - m_stillCentre.y) > q.stillHalf * kRecentre ||
                       std::abs(ahead.z - m_stillCentre.z) > kShadowDepth * 0.25f;
    m_drawStill = !m_stillValid || moved || !(lightRot == m_stillLight) || level != m_stillLevel;
    if (m_drawStill) {
        m_stillCentre = SnapToTexels(ahead, q.stillHalf, q.stillSize);
        m_stillLight = lightRot;
        m_stillLevel = level;
        m_stillValid = true;
    }
    m_stillShadow.viewProj = LightBox(lightView, m_stillCentre, q.stillHalf, kShadowDepth);
    const Vec3 around = SnapToTexels(lightView.TransformPoint(car), q.movingHalf, q.movingSize);
    m_movingShadow.viewProj = LightBox(lightView, around, q.movingHalf, kShadowDepth);
}

LitProgram& Renderer::Program(unsigned features)
{
    auto it = m_programs.find(features);
    if (it != m_programs.end()) return it->second;
    std::string defines;
    for (unsigned bit = 0; bit < std::size(kFeatureNames); ++bit)
        if (features & (1u << bit)) defines += std::string("#define ") + kFeatureNames[bit] + "\n";
    std::string error;
    LitProgram p;
    p.madeFrame = m_frame;
    p.id = Link(m_version, {shaders::kLitVertex}, {defines.c_str(), shaders::kSkyFunction, shaders::kGradeFunction, shaders::kLitFragment}, error);
    if (p.id) p.Locate();
    else LogError("gl", error);
    return m_programs.emplace(features, p).first->second;
}

void Renderer::UseProgram(LitProgram& p)
{
    if (m_current == &p) return;
    m_current = &p;
    glUseProgram(p.id);
    if (p.globalsFrame == m_frame) return;
    p.globalsFrame = m_frame;
    const FrameGlobals& g = m_globals;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, g.viewProj.m);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, g.view.m);
    glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, g.lightViewProj.m);
    glUniformMatrix4fv(p.movingViewProj, 1, GL_FALSE, g.movingViewProj.m);
    glUniform2f(p.movingTexel, g.movingTexel, g.movingTexel);
    glUniform3f(p.cameraPos, g.eye.x, g.eye.y, g.eye.z);
    glUniform3f(p.lightDir, g.toLight.x, g.toLight.y, g.toLight.z);
    glUniform3f(p.lightColor, g.lightColor.x, g.lightColor.y, g.lightColor.z);
    glUniform3f(p.ambient, g.ambient.x, g.ambient.y, g.ambient.z);
    glUniform2f(p.shadowTexel, g.shadowTexel, g.shadowTexel);
    glUniform3f(p.skyTop, g.skyTop.x, g.skyTop.y, g.skyTop.z);
    glUniform3f(p.skyHorizon, g.skyHorizon.x, g.skyHorizon.y, g.skyHorizon.z);
    glUniform4fv(p.fog, 1, g.fog);
    glUniform3f(p.fogColor, g.fogColor.x, g.fogColor.y, g.fogColor.z);
    if (p.grade >= 0) glUniform3f(p.grade, g.grade.x, g.grade.y, g.grade.z);
}

void Renderer::DrawItems(const std::vector<std::size_t>& order, std::size_t base)
{
    const MaterialState* bound = nullptr;
    GLuint mainTex = 0;
    auto textureOf = [this](const DrawItem& item) {
        // A road strip without a picture of its own gets the generated road surface.
        return item.road && !(item.material->features & kMainTex) ? m_roadDefault.mainTex : item.material->mainTex;
    };
    for (std::size_t i = 0; i < order.size();) {
        const DrawItem& item = m_items[order[i]];
        const MaterialState* m = item.material;
        const GLuint tex = textureOf(item);
        std::size_t end = i + 1;
        while (end < order.size()) {
            const DrawItem& next = m_items[order[end]];
            if (next.material != m || next.mesh != item.mesh || next.features != item.features || textureOf(next) != tex) break;
            ++end;
        }
        LitProgram& program = Program(item.features | m_frameFeatures);
        if (program.id) {
            if (m_current != &program) bound = nullptr;
            UseProgram(program);
            if (m != bound) {
                bound = m;
                glUniform4fv(program.color, 1, m->color);
                glUniform4fv(program.secondary, 1, m->secondary);
                glUniform2fv(program.fresnel, 1, m->fresnel);
                glUniform4fv(program.reflection, 1, m->reflection);
                glUniform1f(program.metallic, m->metallic);
                glUniform3fv(program.emission, 1, m->emission);
                const std::pair<GLuint, int> extra[] = {{m->matcapTex, kUnitMatcap}, {m->decal1, kUnitDecal1}, {m->decal2, kUnitDecal2}};
                for (auto [texture, unit] : extra)
                    if (texture) {
                        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                        glBindTexture(GL_TEXTURE_2D, texture);
                    }
                if (m->cubeTex) {
                    glActiveTexture(GL_TEXTURE0 + kUnitCube);
                    glBindTexture(GL_TEXTURE_CUBE_MAP, m->cubeTex);
                }
            }
            if (tex != mainTex) {
                mainTex = tex;
                glActiveTexture(GL_TEXTURE0 + kUnitMain);
                glBindTexture(GL_TEXTURE_2D, tex);
            }
            DrawBatch(*item.mesh, base + i, GLsizei(end - i));
            ++m_stats.drawCalls;
            m_stats.triangles += int(item.mesh->count / 3 * GLsizei(end - i));
        }
        i = end;
    }
}

void Renderer::Render(Engine& engine, int width, int height)
{
    const auto start = SteadyClock::now();
    ++m_frame;
    if (engine.ScenesLoaded() != m_scenesSeen) {
        m_scenesSeen = engine.ScenesLoaded();
        m_sceneFrame = m_frame;
    }
    m_stats = {};
    m_stats.programs = int(m_programs.size()) + 2 +
                       int(std::count_if(std::begin(m_grade), std::end(m_grade), [](const GradeProgram& g) { return g.id != 0; }));
    m_compose.pending = false;
    width = std::max(width, 1);
    height = std::max(height, 1);
    EnsureTargets(width, height);

    Scene* active = engine.ActiveScene();
    Scene* scenes[2] = {active, &engine.Persistent()};

    // The view: the highest enabled camera of the loaded scenes.
    Camera* camera = nullptr;
    Light* sun = nullptr;
    m_decalComponents.clear();
    m_emitters.clear();
    m_beams.clear();
    for (Scene* s : scenes) {
        if (!s) continue;
        for (Component* c : s->ComponentsInOrder()) {
            if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            if (c->TypeName() == Camera::kTypeName) {
                auto* cam = static_cast<Camera*>(c);
                if (!camera || cam->depth > camera->depth) camera = cam;
            } else if (c->TypeName() == Light::kTypeName) {
                auto* l = static_cast<Light*>(c);
                if (l->type == Light::Type::Directional) {
                    if (!sun) sun = l;
                } else if (l->type == Light::Type::Spot && l->intensity > 0.01f) {
                    m_beams.push_back(l);
                }
            } else if (c->TypeName() == Decal::kTypeName) {
                m_decalComponents.push_back(static_cast<const Decal*>(c));
            } else if (c->TypeName() == SmokeEmitter::kTypeName) {
                m_emitters.push_back(static_cast<const SmokeEmitter*>(c));
            }
        }
    }
    const RenderSettings defaults;
    const RenderSettings& rs = active ? active->renderSettings : defaults;

    if (!camera) {
        glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_stats.prepareMs = MsSince(start);
        return;
    }

    const GameObject& eyeObject = camera->gameObject();
    const Vec3 eye = eyeObject.Position();
    const Quat eyeRotation = eyeObject.Rotation();
    const float aspect = float(width) / float(height);
    const float nearZ = std::max(camera->nearClipPlane, 0.01f);
    const float farZ = std::max(camera->farClipPlane, nearZ + 1);
    const Mat4 view = Mat4::View(eye, eyeRotation);
    const Mat4 viewProj = Mat4::Perspective(camera->fieldOfView, aspect, nearZ, farZ) * view;
    const Frustum frustum(viewProj);

    const int level = std::clamp(engine.renderQuality.level, 0, 2);
    m_quality = &kShadowQuality[level];
    m_items.clear();
    for (int i = 0; i < 2; ++i)
        if (scenes[i]) Gather(*scenes[i], m_rendererLists[i], frustum, eye);
    GatherSmoke(engine, eye);
    GatherDecals();
    GatherBeams(frustum, eye, Clamp01(1 - (sun ? sun->intensity : 0)));

    const bool shadows = sun && sun->shadows && engine.renderQuality.shadows;
    if (shadows) PlaceShadows(engine, *sun, eye, eyeRotation * Vec3::Forward(), level);
    else m_stillValid = false;
    BuildPasses(shadows);
    m_stats.prepareMs = MsSince(start);
    const auto submitStart = SteadyClock::now();

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    // The buffer only grows: storage made anew each frame is an allocation and a free in the
    // driver every frame.
    const std::size_t instanceBytes = m_instanceData.size() * sizeof(float);
    if (instanceBytes > m_instanceCapacity) {
        m_instanceCapacity = std::max(instanceBytes + instanceBytes / 2, std::size_t(64 * 1024));
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (instanceBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instanceBytes), m_instanceData.data());
    if (shadows) {
        if (m_drawStill) DrawShadows(m_stillShadow, m_shadowOrder, 0);
        m_stats.stillShadowsDrawn = m_drawStill;
        // An empty moving map stays empty: no need to clear it again.
        if (!m_movingOrder.empty() || !m_movingEmpty) DrawShadows(m_movingShadow, m_movingOrder, m_shadowOrder.size());
        m_movingEmpty = m_movingOrder.empty();
        m_drawStill = false;
    }

    const std::shared_ptr<ColorLookup>& grade = camera->colorLookup;
    // The effect at its neutral values changes nothing: the scene then goes straight to the frame,
    // which saves a pass over every pixel.
    const bool graded = grade && grade->enabled &&
                        (grade->lookupTable || grade->saturation != 0 || grade->brightness != 0 || grade->contrast != 0 ||
                         grade->sharpness != 0);
    // Without a table or sharpening the effect is shaded into the world's own pixels; only those
    // two need the finished picture, in a pass of their own.
    const bool gradePass = graded && (grade->lookupTable || grade->sharpness != 0);
    const bool gradeInline = graded && !gradePass;
    const int worldWidth = std::max(1, int(std::lround(float(width) * m_quality->scale)));
    const int worldHeight = std::max(1, int(std::lround(float(height) * m_quality->scale)));
    EnsureSceneTarget(worldWidth, worldHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, m_sceneFbo);
    glViewport(0, 0, worldWidth, worldHeight);
    glClearColor(camera->background.r, camera->background.g, camera->background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float fog[4] = {rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f, 0};
    FrameGlobals& g = m_globals;
    g.viewProj = viewProj;
    g.view = view;
    g.lightViewProj = m_stillShadow.viewProj;
    g.movingViewProj = m_movingShadow.viewProj;
    g.eye = eye;
    g.toLight = sun ? -(sun->gameObject().Rotation() * Vec3::Forward()) : Vec3{0, 1, 0};
    const float li = sun ? sun->intensity : 0;
    g.lightColor = sun ? Vec3{sun->color.r * li, sun->color.g * li, sun->color.b * li} : Vec3{};
    g.ambient = {rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b};
    g.skyTop = {rs.skyTop.r, rs.skyTop.g, rs.skyTop.b};
    g.skyHorizon = {rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b};
    g.fogColor = {rs.fogColor.r, rs.fogColor.g, rs.fogColor.b};
    std::copy(fog, fog + 4, g.fog);
    g.shadowTexel = 1.0f / float(m_stillShadow.size);
    g.movingTexel = 1.0f / float(m_movingShadow.size);
    m_frameFeatures = (shadows ? unsigned(kShadows) | (m_software || level < 2 ? 0u : unsigned(kSoftShadows)) : 0u) |
                      (rs.fog ? unsigned(kFog) : 0u) | unsigned(kGrade);
    // Shaded in always, at no change where there is no effect: one set of programs for the garage
    // and the world, whose look changes with the time of day, instead of two (a megabyte or more
    // each in the driver).
    g.grade = gradeInline ? Vec3{1 + grade->saturation, 1 + grade->brightness, 1 + grade->contrast} : Vec3{1, 1, 1};
    m_current = nullptr;
    glActiveTexture(GL_TEXTURE0 + kUnitShadow);
    glBindTexture(GL_TEXTURE_2D, m_stillShadow.tex);
    glActiveTexture(GL_TEXTURE0 + kUnitMovingShadow);
    glBindTexture(GL_TEXTURE_2D, m_movingShadow.tex);
    for (int unit : {kUnitMatcap, kUnitDecal1, kUnitDecal2}) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, m_white);
    }
    glActiveTexture(GL_TEXTURE0 + kUnitCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, rs.reflectionCube && rs.reflectionCube->isCube ? TextureName(rs.reflectionCube) : m_whiteCube);

    const std::size_t shadowInstances = m_shadowOrder.size() + m_movingOrder.size();
    DrawItems(m_opaqueOrder, shadowInstances);

    // The sky at the far plane, after the solid objects, so only the pixels it shows are shaded.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    const SkyProgram& sky = m_sky;
    glUseProgram(sky.id);
    const Mat4 invViewProj = viewProj.Inverse();
    glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, invViewProj.m);
    glUniform3f(sky.cameraPos, eye.x, eye.y, eye.z);
    glUniform3f(sky.top, rs.skyTop.r, rs.skyTop.g, rs.skyTop.b);
    glUniform3f(sky.horizon, rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
    glUniform4fv(sky.fog, 1, fog);
    glUniform3f(sky.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(sky.grade, g.grade.x, g.grade.y, g.grade.z);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    m_current = nullptr;

    // Stickers on the solid surfaces, and under the glass they may sit behind.
    DrawDecals(shadowInstances + m_opaqueOrder.size() + m_transparentOrder.size());
    m_current = nullptr;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(m_transparentOrder, shadowInstances + m_opaqueOrder.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    // The picture goes into the frame only once the interface is about to be drawn over it: a
    // software rasteriser fills the world in the meantime while this thread builds the interface.
    m_compose.pending = true;
    // The effect's program is made when the effect is first on; if the driver cannot build it, the
    // picture goes to the frame without it.
    const GradeProgram* program = gradePass ? &Grade(grade->sharpness != 0, grade->lookupTable != nullptr, worldWidth != width || worldHeight != height) : nullptr;
    m_compose.gradePass = program && program->id;
    if (m_compose.gradePass) {
        // The effect's adjustments are offsets from no change; the shader takes factors.
        m_compose.sharpen = grade->sharpness != 0;
        m_compose.lut = grade->lookupTable ? TextureName(grade->lookupTable) : 0;
        m_compose.values[0] = 1 + grade->saturation;
        m_compose.values[1] = 1 + grade->brightness;
        m_compose.values[2] = 1 + grade->contrast;
        m_compose.values[3] = grade->sharpness;
    }
    m_compose.worldWidth = worldWidth;
    m_compose.worldHeight = worldHeight;
    if (m_software) HandOver(false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    m_stats.submitMs = MsSince(submitStart);
    if (m_frame % 300 == 0) Sweep();
    if (m_frame == m_sceneFrame + kSceneSettledFrames) DropProgramsUnusedSince(m_sceneFrame);
}

void Renderer::ComposeWorld()
{
    if (!m_compose.pending) return;
    m_compose.pending = false;
    const Compose& c = m_compose;
    const bool scaled = c.worldWidth != m_width || c.worldHeight != m_height;
    if (c.gradePass) {
        glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
        glViewport(0, 0, m_width, m_height);
        glDisable(GL_DEPTH_TEST);
        const GradeProgram& program = Grade(c.sharpen, c.lut != 0, scaled);
        glUseProgram(program.id);
        glUniform4fv(program.values, 1, c.values);
        if (c.lut) {
            glActiveTexture(GL_TEXTURE0 + kUnitLut);
            glBindTexture(GL_TEXTURE_2D, c.lut);
        }
        glActiveTexture(GL_TEXTURE0 + kUnitScene);
        glBindTexture(GL_TEXTURE_2D, m_sceneColor);
        glBindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(0);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameTarget());
        // Filtering the stretch costs a software rasteriser about a third of it again; at the low
        // level the world goes over unfiltered, each of its pixels a 2 x 2 block of the frame's.
        const bool filtered = scaled && !(m_software && m_quality == &kShadowQuality[0]);
        glBlitFramebuffer(0, 0, c.worldWidth, c.worldHeight, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                          filtered ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
}

// Drops the textures of pictures that no longer exist and materials not drawn for a while.
void Renderer::Sweep()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(m_motion, [this](const auto& e) { return m_frame - e.second.seen > 300; });
    std::erase_if(m_smoke, [this](const auto& e) { return m_frame - e.second.seen > 300; });
    for (auto it = m_customMeshes.begin(); it != m_customMeshes.end();) {
        if (it->second.source.expired()) {
            DeleteMesh(it->second.gpu);
            it = m_customMeshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_materials.begin(); it != m_materials.end();)
        it = m_frame - it->second.frame > 300 ? m_materials.erase(it) : std::next(it);
    DropProgramsUnusedSince(m_frame - kIdleProgramFrames);
}

void Renderer::DropProgramsUnusedSince(std::int64_t since)
{
    for (GradeProgram& g : m_grade) {
        if (!g.id || g.usedFrame >= since) continue; // one the driver could not build stays tried
        glDeleteProgram(g.id);
        g = GradeProgram{};
    }
    for (auto it = m_programs.begin(); it != m_programs.end();) {
        const LitProgram& p = it->second;
        if (std::max(p.globalsFrame, p.madeFrame) < since) {
            glDeleteProgram(p.id);
            it = m_programs.erase(it);
            m_current = nullptr;
        } else {
            ++it;
        }
    }
}

void Renderer::Present()
{
    ComposeWorld();
    if (!m_frameKept) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Picture Renderer::ReadFrame()
{
    ComposeWorld();
    Picture p;
    if (!m_frameKept) return p;
    p.width = m_width;
    p.height = m_height;
    p.rgba.resize(std::size_t(m_width) * m_height * 4);
    std::vector<std::uint8_t> flipped(p.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = std::size_t(m_width) * 4;
    for (int y = 0; y < m_height; ++y)
        std::memcpy(p.rgba.data() + std::size_t(y) * row, flipped.data() + std::size_t(m_height - 1 - y) * row, row);
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

} // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(bool gles, std::string& error)
{
    auto r = std::make_unique<Renderer>(gles);
    if (!r->Init(error)) return nullptr;
    return r;
}

} // namespace sg
