#pragma once
// The renderer's shader sources. Each is written once in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; the renderer puts the version line in front.

namespace sg::shaders {

/// Precision defaults: required by ES, accepted and ignored by desktop GLSL.
inline constexpr const char* kPrelude = R"(
precision highp float;
precision highp int;
precision highp sampler2DShadow;
precision mediump samplerCube;
)";

/// The sky colour of a world direction, shared by the sky pass and reflections.
inline constexpr const char* kSkyFunction = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec4 uFog;        // start, end, on, unused
uniform vec3 uFogColor;
vec3 SkyColor(vec3 dir)
{
    float t = clamp(dir.y, -1.0, 1.0);
    vec3 horizon = mix(uSkyHorizon, uFogColor, uFog.z * 0.6);
    vec3 above = mix(horizon, uSkyTop, smoothstep(0.0, 0.65, t));
    vec3 below = mix(horizon, horizon * 0.45, smoothstep(0.0, 0.25, -t));
    return t >= 0.0 ? above : below;
}
)";

/// The colour effect's brightness, contrast and saturation, applied where a pixel is shaded when
/// the effect needs nothing else (no table, no sharpening): the same result as a pass of its own
/// over the finished frame, since all three are linear in the colour (blending included), without
/// a pass over every pixel of the window.
inline constexpr const char* kGradeFunction = R"(
#ifdef GRADE
uniform vec3 uGrade;      // saturation, brightness, contrast as factors
vec3 Graded(vec3 c)
{
    c = (c * uGrade.y - 0.5) * uGrade.z + 0.5;
    return mix(vec3(dot(c, vec3(0.299, 0.587, 0.114))), c, uGrade.x);
}
#else
vec3 Graded(vec3 c) { return c; }
#endif
)";

/// Per object: its model matrix (columns) and normal matrix (columns), as instance attributes,
/// so objects sharing a mesh and a material draw in one call.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat4 uMovingViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec3 vLightPos;
out vec3 vMovingPos;
void main()
{
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    // Orthographic: no divide, and already in 0..1 for the lookup.
    vLightPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
    vMovingPos = (uMovingViewProj * world).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

/// The lit surface. Each feature a material uses is compiled in with a #define (see
/// LitFeature): a software rasteriser runs both sides of every branch, so what a material does not
/// use must not be in its program at all.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec3 vLightPos;
in vec3 vMovingPos;
layout(location = 0) out vec4 fragColor;

uniform vec4 uColor;
uniform vec4 uSecondary;
uniform vec2 uFresnel;        // scale, exponent
uniform vec4 uReflection;     // colour, intensity
uniform float uMetallic;
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform mat4 uView;
uniform vec3 uLightDir;       // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uShadowTexel;
uniform vec2 uMovingTexel;
uniform sampler2D uMainTex;
uniform sampler2D uMatcapTex;
uniform sampler2D uDecal1Tex;
uniform sampler2D uDecal2Tex;
uniform samplerCube uCubeTex;
uniform sampler2DShadow uShadowTex;
uniform mat4 uDecalInverse;   // world to the projector's box
uniform vec3 uDecalForward;   // the projector's direction in the world
uniform sampler2DShadow uMovingShadowTex;

#ifdef SHADOWS
// Outside its map a point is lit.
float ShadowIn(sampler2DShadow map, vec3 p, vec2 texel, float bias)
{
    vec3 inside = step(vec3(0.0), p) * step(p, vec3(1.0));
    float z = p.z - bias;
#ifdef SOFT_SHADOWS
    float s = texture(map, vec3(p.xy + vec2(-0.5, -0.5) * texel, z));
    s += texture(map, vec3(p.xy + vec2(0.5, -0.5) * texel, z));
    s += texture(map, vec3(p.xy + vec2(-0.5, 0.5) * texel, z));
    s += texture(map, vec3(p.xy + vec2(0.5, 0.5) * texel, z));
    s *= 0.25;
#else
    float s = texture(map, vec3(p.xy, z));
#endif
    return mix(1.0, s, inside.x * inside.y * inside.z);
}
float Shadow(float ndl)
{
    float bias = 0.0008 + 0.002 * (1.0 - ndl);
    return min(ShadowIn(uShadowTex, vLightPos, uShadowTexel, bias), ShadowIn(uMovingShadowTex, vMovingPos, uMovingTexel, bias));
}
#endif

void main()
{
#ifdef PROJECTED
    // A picture projected into the projector's box, on the surfaces that face the projector; it
    // fades out where the surface turns away, so it wraps round a rounded edge without smearing.
    vec3 q = (uDecalInverse * vec4(vWorldPos, 1.0)).xyz;
    if (any(greaterThan(abs(q), vec3(0.5)))) discard;
    float facing = dot(normalize(vNormal), -uDecalForward);
    if (facing < 0.2) discard;
    vec4 base = uColor * texture(uMainTex, vec2(q.x + 0.5, 0.5 - q.y));
    base.a *= smoothstep(0.2, 0.45, facing);
    if (base.a < 0.02) discard;
#else
    vec4 base = uColor;
#endif
#ifdef MAIN_TEX
    base *= texture(uMainTex, vUv);
#endif
#ifdef DECAL1
    vec4 d1 = texture(uDecal1Tex, vUv);
    base.rgb = mix(base.rgb, d1.rgb, d1.a);
#endif
#ifdef DECAL2
    vec4 d2 = texture(uDecal2Tex, vUv);
    base.rgb = mix(base.rgb, d2.rgb, d2.a);
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorldPos);
#if defined(TWO_TONE) || defined(REFLECT)
    float fresnel = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), max(uFresnel.y, 0.01));
#endif
    vec3 paint = base.rgb;
#ifdef TWO_TONE
    paint = mix(base.rgb, uSecondary.rgb, clamp(fresnel * uFresnel.x, 0.0, 1.0));
#endif

    float ndl = max(dot(n, uLightDir), 0.0);
    float shadow = 1.0;
#ifdef SHADOWS
    if (ndl > 0.0) shadow = Shadow(ndl);
#endif
    vec3 lit = paint * (uAmbient * (0.8 + 0.2 * n.y) + uLightColor * (ndl * shadow));
#ifdef MATCAP
    vec3 vn = normalize(mat3(uView) * n);
    vec3 cap = texture(uMatcapTex, vn.xy * vec2(0.5, -0.5) + 0.5).rgb;
    // The matcap stands in for the lighting of the paint as far as the reflection strength
    // goes; shadows still darken it.
    lit = mix(lit, paint * cap * (1.2 + 0.8 * shadow), clamp(uReflection.a, 0.0, 1.0));
#endif
    vec3 color = lit * (1.0 - 0.6 * uMetallic);
#ifdef SPECULAR
    float gloss = max(uMetallic, uReflection.a);
    vec3 h = normalize(uLightDir + v);
    color += uLightColor * (pow(max(dot(n, h), 0.0), mix(24.0, 120.0, gloss)) * (0.1 + 0.6 * gloss) * shadow * step(0.0001, ndl));
#endif
#ifdef REFLECT
    vec3 r = reflect(-v, n);
#ifdef REFLECT_CUBE
    vec3 env = texture(uCubeTex, r).rgb;
#else
    vec3 env = SkyColor(r);
#endif
    float k = uReflection.a * mix(0.15 + 0.85 * fresnel, 1.0, uMetallic);
    color += env * uReflection.rgb * mix(vec3(1.0), paint, uMetallic) * k;
#endif
#ifdef WET
    // Water on the ground: a mirror of the sky that grows towards a grazing view.
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    float sheen = 0.06 + 0.94 * pow(1.0 - ndv, 4.0);
    vec3 sky = SkyColor(reflect(-v, n));
    color = mix(color, sky, clamp(sheen * uMetallic * 1.2, 0.0, 0.8));
#endif
    color += uEmission;
#ifdef FOG
    float f = clamp((length(uCameraPos - vWorldPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
#endif
    fragColor = vec4(Graded(color), base.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

/// A triangle that covers the screen, from the vertex number alone.
inline constexpr const char* kScreenVertex = R"(
out vec2 vUv;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

/// The sky's screen triangle with the view direction at its corners: a point on the far plane
/// moves linearly across the screen, so the direction is interpolated rather than unprojected at
/// every pixel (a software rasteriser shades a whole window of sky at low for the price of a
/// third of the world).
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDir;
layout(location = 0) out vec4 fragColor;
void main()
{
    fragColor = vec4(Graded(SkyColor(normalize(vDir))), 1.0);
}
)";

/// The colour-lookup effect: sharpening, brightness, contrast and saturation. SHARPEN and LUT
/// compile in what the effect uses; the scene is read texel for texel, unfiltered, unless it is
/// smaller than the frame (SCALED), when it is filtered between its texels.
inline constexpr const char* kGradeFragment = R"(
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uLut;  // 256 x 16: 16 slices by blue, red across, green down
uniform vec4 uGrade;     // saturation, brightness, contrast, sharpness
vec3 Lookup(vec3 c)
{
    float b = clamp(c.b, 0.0, 1.0) * 15.0;
    float b0 = floor(b);
    float b1 = min(b0 + 1.0, 15.0);
    vec2 rg = vec2(clamp(c.r, 0.0, 1.0) * 15.0 + 0.5, clamp(c.g, 0.0, 1.0) * 15.0 + 0.5);
    // Level 0 only: a colour table has no smaller levels worth reading.
    vec3 lo = textureLod(uLut, vec2((b0 * 16.0 + rg.x) / 256.0, rg.y / 16.0), 0.0).rgb;
    vec3 hi = textureLod(uLut, vec2((b1 * 16.0 + rg.x) / 256.0, rg.y / 16.0), 0.0).rgb;
    return mix(lo, hi, b - b0);
}
#ifdef SCALED
in vec2 vUv;
#endif
void main()
{
#ifdef SCALED
    vec3 c = texture(uScene, vUv).rgb;
#ifdef SHARPEN
    vec2 texel = 1.0 / vec2(textureSize(uScene, 0));
    vec3 blur = texture(uScene, vUv + vec2(texel.x, 0.0)).rgb + texture(uScene, vUv - vec2(texel.x, 0.0)).rgb
              + texture(uScene, vUv + vec2(0.0, texel.y)).rgb + texture(uScene, vUv - vec2(0.0, texel.y)).rgb;
    c += (c - blur * 0.25) * uGrade.w;
#endif
#else
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 c = texelFetch(uScene, p, 0).rgb;
#ifdef SHARPEN
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 blur = texelFetch(uScene, min(p + ivec2(1, 0), last), 0).rgb + texelFetch(uScene, max(p - ivec2(1, 0), ivec2(0)), 0).rgb
              + texelFetch(uScene, min(p + ivec2(0, 1), last), 0).rgb + texelFetch(uScene, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
    c += (c - blur * 0.25) * uGrade.w;
#endif
#endif
#ifdef LUT
    c = Lookup(c);
#endif
    c *= uGrade.y;
    c = (c - 0.5) * uGrade.z + 0.5;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, uGrade.x);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

} // namespace sg::shaders
