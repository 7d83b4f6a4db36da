/*
 * Holds the GLSL text that the shader library joins into programs. A fragment body follows the
 * prelude, which declares the shared inputs, uniforms, MainTex and ApplyFog; the version line and
 * keyword defines come before either stage. The three vertex stages write the same six outputs the
 * prelude reads, so their names and types must change together in all four texts. The sky's stage
 * adds two rays for its own body.
 */
#include "engine/gl/GlShaderSources.h"

namespace Engine::GlSources {

// MainTex answers white without QV_MAIN_TEX, so products with it fall back to the plain colour. In
// ApplyFog, f is the share of the surface colour kept: linear fog from 10 to 110 gives (110 - 60)
// / 100 = 0.5 at distance 60. The 1e-4 floor keeps an equal start and end from dividing by zero.
const char* const kFragmentPrelude = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv0;
in vec4 v_color;
in float v_dist;
out vec4 o_color;

uniform mat4 u_InvViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;    // towards the light
uniform vec3 u_LightColor;  // colour x intensity
uniform vec3 u_Ambient;
uniform int u_FogMode;      // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec4 u_FogColor;
uniform vec3 u_FogParams;   // density, start, end
uniform int u_HasLightmap;
uniform vec4 u_LightmapST;
uniform sampler2D _LightMap;
uniform int u_HasMainTex;
uniform sampler2D _MainTex;
uniform vec4 _Color;

// The variant's defines (the back end's): QV_MAIN_TEX with a main texture bound, QV_FOG_1..3 for
// linear, exponential and exponential squared fog, QV_LIGHTMAP for a light-mapped renderer.
#ifdef QV_MAIN_TEX
vec4 MainTex() { return texture(_MainTex, v_uv); }
#else
vec4 MainTex() { return vec4(1.0); }
#endif

vec3 ApplyFog(vec3 c) {
#if defined(QV_FOG_1) || defined(QV_FOG_2) || defined(QV_FOG_3)
    // Per pixel: distance does not interpolate linearly across a large triangle.
    float d = length(v_world - u_CameraPos);
#if defined(QV_FOG_1)
    float f = clamp((u_FogParams.z - d) / max(u_FogParams.z - u_FogParams.y, 1e-4), 0.0, 1.0);
#elif defined(QV_FOG_2)
    float f = exp(-u_FogParams.x * d);
#else
    float x = u_FogParams.x * d;
    float f = exp(-x * x);
#endif
    return mix(u_FogColor.rgb, c, f);
#else
    return c;
#endif
}
)";

// Attribute locations 0 to 3 must match the mesh's vertex layout. With _MainTex_ST (2, 2, 0.5, 0),
// a_uv (0.25, 0.5) becomes v_uv (1, 1); v_uv0 stays raw because the light map applies its own
// scale and offset. The normal may not have unit length here, so the lit bodies normalize it.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform vec4 _MainTex_ST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv0;
out vec4 v_color;
out float v_dist;
void main() {
    vec4 w = u_Model * vec4(a_position, 1.0);
    v_world = w.xyz;
    v_normal = mat3(u_Model) * a_normal;
    v_uv0 = a_uv;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    vec4 view = u_View * w;
    v_dist = length(view.xyz);
    gl_Position = u_Proj * view;
}
)";

// Takes its corners from gl_VertexID, with no attributes: 0, 1 and 2 give p = (0,0), (2,0) and
// (0,2), hence positions (-1,-1), (3,-1) and (-1,3). The triangle overhangs the screen, and the
// part inside has v_uv from 0 to 1. The other outputs are constants so that a surface body can
// link.
const char* const kBlitVertex = R"(
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv0;
out vec4 v_color;
out float v_dist;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_world = vec3(0.0);
    v_normal = vec3(0.0, 1.0, 0.0);
    v_uv = p;
    v_uv0 = p;
    v_color = vec4(1.0);
    v_dist = 0.0;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The view ray of each corner of a full-screen triangle on the far plane. A point on the far plane
// is linear in screen position (its w is the same everywhere), so the interpolated ray is exact and
// the fragment stage only normalizes it. The ray turned by _Rotation reads the sky's picture.
const char* const kSkyVertex = R"(
uniform mat4 u_InvViewProj;
uniform vec3 u_CameraPos;
uniform float _Rotation;  // degrees about the up axis
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv0;
out vec4 v_color;
out float v_dist;
out vec3 v_ray;
out vec3 v_skyRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_world = vec3(0.0);
    v_normal = vec3(0.0, 1.0, 0.0);
    v_uv = p * 0.5 + 0.5;
    v_uv0 = p;
    v_color = vec4(1.0);
    v_dist = 0.0;
    vec4 far = u_InvViewProj * vec4(p, 1.0, 1.0);
    v_ray = far.xyz / far.w - u_CameraPos;
    float r = radians(_Rotation);
    v_skyRay = vec3(cos(r) * v_ray.x - sin(r) * v_ray.z, v_ray.y, sin(r) * v_ray.x + cos(r) * v_ray.z);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The light map scales ambient and direct light together, and needs both its define and
// u_HasLightmap. Emission is added after the lighting, so it shows in the dark, yet before the
// fog, which can still hide it.
const char* const kStandard = R"(
uniform vec4 _EmissionColor;
void main() {
    vec4 albedo = _Color * MainTex() * v_color;
    vec3 n = normalize(v_normal);
    // Lit from whichever side faces the camera, so open surfaces look the same both ways.
    if (dot(n, u_CameraPos - v_world) < 0.0) n = -n;
    vec3 light = u_Ambient + u_LightColor * max(dot(n, u_LightDir), 0.0);
#ifdef QV_LIGHTMAP
    if (u_HasLightmap != 0) light *= texture(_LightMap, v_uv0 * u_LightmapST.xy + u_LightmapST.zw).rgb;
#endif
    vec3 c = albedo.rgb * light;
#ifdef _EMISSION
    c += _EmissionColor.rgb;
#endif
    o_color = vec4(ApplyFog(c), albedo.a);
}
)";

const char* const kUnlit = R"(
void main() {
    vec4 c = _Color * MainTex() * v_color;
    o_color = vec4(ApplyFog(c.rgb), c.a);
}
)";

// The same body as kUnlit but a separate text, so a change to one does not reach the other.
const char* const kVertexColor = R"(
void main() {
    vec4 c = _Color * MainTex() * v_color;
    o_color = vec4(ApplyFog(c.rgb), c.a);
}
)";

// For a font atlas the red channel becomes alpha over white, so glyphs take their colour from
// _Color and the vertices: coverage 0.5 with an opaque red vertex gives half-transparent red under
// a white _Color.
const char* const kUi = R"(
uniform int u_AlphaTexture;  // the font atlas: coverage in the red channel
void main() {
    vec4 t = MainTex();
    if (u_AlphaTexture != 0) t = vec4(1.0, 1.0, 1.0, t.r);
    o_color = _Color * t * v_color;
}
)";

// With a texture, the direction becomes longitude and latitude: (0, 0, 1) reads the middle (0.5,
// 0.5) and straight up reads v = 1; the clamp keeps rounding from pushing asin out of its domain.
// Without one, the ground colour is reached in full at h = -1/6. The sun uses the unturned ray, so
// _Rotation does not move it away from u_LightDir.
const char* const kSky = R"(
in vec3 v_ray;     // the view ray
in vec3 v_skyRay;  // the view ray turned by _Rotation
uniform float _Exposure;
uniform vec4 _SkyTint;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
void main() {
    vec3 d = normalize(v_skyRay);
    vec3 c;
    if (u_HasMainTex != 0) {
        vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / 3.1415927 + 0.5);
        c = texture(_MainTex, uv).rgb * _Color.rgb;
    } else {
        float h = d.y;
        c = h >= 0.0 ? mix(_HorizonColor.rgb, _SkyTint.rgb, pow(h, 0.6))
                     : mix(_HorizonColor.rgb, _GroundColor.rgb, min(-h * 6.0, 1.0));
        // The sun's disc and glow from one logarithm: pow(sun, 600) and pow(sun, 12).
        float sun = log2(max(dot(normalize(v_ray), u_LightDir), 1e-6));
        c += u_LightColor * (exp2(sun * 600.0) * 4.0 + exp2(sun * 12.0) * 0.15);
    }
    o_color = vec4(c * (_Exposure > 0.0 ? _Exposure : 1.0), 1.0);
}
)";

// Ground textures without image files: value noise over the world position at three scales. The
// lattice values come from an integer hash (multiplies and xors, cheap on a software rasterizer);
// the neighbours' hashes step from the corner's instead of being hashed afresh.
const char* const kNoise = R"(
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    uvec2 q = uvec2(ivec2(i)) * uvec2(1597334673u, 3812015801u);
    uint x1 = q.x + 1597334673u, y1 = q.y + 3812015801u;
    vec4 h = vec4((uvec4(q.x ^ q.y, x1 ^ q.y, q.x ^ y1, x1 ^ y1) * 1597334673u) >> 8u) * (1.0 / 16777216.0);
    return mix(mix(h.x, h.y, u.x), mix(h.z, h.w, u.x), u.y);
}
float Grain(vec2 p) { return Noise(p * 0.08) * 0.45 + Noise(p * 0.6) * 0.35 + Noise(p * 4.0) * 0.2; }
)";

// Needs kNoise in front for Grain, as GLSL wants a function declared before its use. _Lightmap
// here and the prelude's _LightMap differ in case and are two samplers. Bounds (-100, 300, 0, 200)
// span (400, 200), so world x 100, z 50 reads (0.5, 0.25); the floor on the span guards against an
// empty rectangle.
const char* const kTrack = R"(
uniform vec4 Vector3_LightDirection;  // towards the sun; zero until the track's sun is handed over
uniform float Vector1_LightIntensity;
uniform vec4 Color_LightColor;
uniform sampler2D _Lightmap;    // the terrain's light as a share of open ground's
uniform vec4 _LightmapBounds;   // the terrain's rectangle: min x, max x, min z, max z
void main() {
    vec3 albedo = (_Color * MainTex()).rgb * (0.75 + 0.5 * Grain(v_world.xz));
    vec3 toSun = u_LightDir, sunColor = u_LightColor;
    if (dot(Vector3_LightDirection.xyz, Vector3_LightDirection.xyz) > 0.0) {
        toSun = Vector3_LightDirection.xyz;
        sunColor = Color_LightColor.rgb * Vector1_LightIntensity;
    }
    // Mostly unlit, with a touch of the sun so bends and slopes read.
    vec3 n = normalize(v_normal);
    if (dot(n, u_CameraPos - v_world) < 0.0) n = -n;
    vec3 light = 0.8 + 0.25 * sunColor * max(dot(n, toSun), 0.0);
#ifdef _USECUSTOMLIGHTMAP_ON
    // The shade of the terrain under the road: hills' shadows and hollows.
    vec2 span = max(_LightmapBounds.yw - _LightmapBounds.xz, vec2(1e-3));
    light *= texture(_Lightmap, (v_world.xz - _LightmapBounds.xz) / span).rgb;
#endif
    o_color = vec4(ApplyFog(albedo * light), 1.0);
}
)";

const char* const kTerrain = R"(
void main() {
    vec3 n = normalize(v_normal);
    if (dot(n, u_CameraPos - v_world) < 0.0) n = -n;
    float g = Grain(v_world.xz * 0.7);
    // Patches of lighter and darker ground, steeper ground a little bare.
    vec3 albedo = (_Color * MainTex()).rgb * (0.7 + 0.6 * g);
    albedo = mix(albedo, albedo * vec3(1.15, 1.0, 0.8), clamp((1.0 - n.y) * 2.5, 0.0, 1.0));
    vec3 light = u_Ambient + u_LightColor * max(dot(n, u_LightDir), 0.0);
    o_color = vec4(ApplyFog(albedo * light), 1.0);
}
)";

const char* const kBlitCopy = R"(
void main() { o_color = MainTex(); }
)";

const char* const kBlitTint = R"(
void main() { o_color = MainTex() * _Color; }
)";

const char* const kBlitInvert = R"(
void main() { vec4 c = MainTex(); o_color = vec4(1.0 - c.rgb, c.a); }
)";

// Goes in front of each motion blur body. With no mask offset, the middle of the right edge has r
// = 0.5, which is (0.5 - 0.12) / 0.5 = 0.76 of the way and smooths to about 0.85. Jitter stays
// within half a tap, so (2 + 0.5) / 2.5 = 1 keeps the taps inside one step.
const char* const kMotionBlurCommon = R"(
uniform float _distance;
uniform float _visibility;
uniform vec4 _maskOffset;
uniform mat4 _motionMatrix;

// 0 at the middle of the screen (moved by _maskOffset), 1 towards its edges.
float BlurMask(vec2 uv) {
    float r = length((uv - 0.5 - _maskOffset.xy) * vec2(1.0, 1.4));
    return smoothstep(0.12, 0.62, r);
}

// Five bilinear taps from -step to +step. Each pixel shifts them by its own fraction of the gap
// between taps (a gradient noise over the pixel grid), so the gaps show as a fine grain that the
// half-size texture's bilinear read smooths, not as repeated edges.
vec3 BlurAlong(vec2 uv, vec2 step) {
    float jitter = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
    vec3 sum = vec3(0.0);
    for (int i = -2; i <= 2; ++i) sum += texture(_MainTex, uv + step * ((float(i) + jitter) / 2.5)).rgb;
    return sum / 5.0;
}
)";

// The centre has no direction, and normalizing a zero vector is undefined, hence the length test.
// The mask both shortens the step and goes out as alpha for the pass that lays the blur over the
// image.
const char* const kMotionBlurFixed = R"(
void main() {
    float mask = BlurMask(v_uv);
    vec2 away = v_uv - 0.5;
    vec2 dir = length(away) > 1e-5 ? normalize(away) : vec2(0.0);
    o_color = vec4(BlurAlong(v_uv, dir * _distance * mask), mask);
}
)";

// The weight is mask times _visibility: 0.8 and 0.5 blend 40 percent of the blur over the target.
const char* const kMotionBlurToScreen = R"(
void main() {
    vec4 blur = texture(_MainTex, v_uv);
    o_color = vec4(blur.rgb, blur.a * _visibility);
}
)";

// Shows as grey the alpha that the blurring passes write, so _MainTex must be their output.
const char* const kMotionBlurMask = R"(
void main() { o_color = vec4(vec3(texture(_MainTex, v_uv).a), 1.0); }
)";

// _motionMatrix takes this frame's clip position to the last frame's. Where w is not positive the
// point has no usable place on the old screen, so its motion becomes zero. The limit shortens the
// motion without turning it: with _distance 0.02, a motion of 0.2 is cut to 0.08.
const char* const kMotionBlurCamera = R"(
void main() {
    float mask = BlurMask(v_uv);
    // Where this pixel was last frame, for a point well into the scene.
    vec4 now = vec4(v_uv * 2.0 - 1.0, 0.98, 1.0);
    vec4 before = _motionMatrix * now;
    vec2 was = before.w > 1e-5 ? before.xy / before.w * 0.5 + 0.5 : v_uv;
    vec2 motion = v_uv - was;
    float limit = max(_distance * 4.0, 1e-5);
    if (length(motion) > limit) motion *= limit / length(motion);
    o_color = vec4(BlurAlong(v_uv, motion * mask), mask);
}
)";

// Uses no input or uniform, so it links with each vertex stage and its colour depends on nothing
// the caller sets.
const char* const kPlaceholder = R"(
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

}  // namespace Engine::GlSources
