#include "engine/gl/GlGameShaders.h"

#include <string>

#include "engine/gl/GlShaderLibrary.h"

namespace Engine {

namespace {

// Lighting shared by the car shaders: ambient plus the sun, both sides, with a soft highlight.
const char* const kCarLight = R"(
vec3 CarLight(vec3 albedo, float shine) {
    vec3 n = normalize(v_normal);
    vec3 toEye = normalize(u_CameraPos - v_world);
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, u_LightDir), 0.0);
    vec3 h = normalize(u_LightDir + toEye);
    float spec = pow(max(dot(n, h), 0.0), 32.0) * shine;
    return albedo * (u_Ambient + u_LightColor * diffuse) + u_LightColor * spec;
}
)";

// The body-kit flash every car material reads: a band of _FlashColor sweeping from 0 to 1 along
// the material's own sweep coordinate as _FlashEffect runs, shaped by the two steps. Without a
// flash (or with steps in the wrong order) the colour is left as it is.
const char* const kCarFlash = R"(
uniform float _FlashAmount;
uniform float _FlashEffect;
uniform vec4 _FlashColor;
uniform float _FlashPower;
uniform float _FlashLowStep;
uniform float _FlashHighStep;
vec3 CarFlash(vec3 c, float sweep) {
    if (_FlashAmount <= 0.0) return c;
    float band = 1.0 - abs(sweep - _FlashEffect) * 2.0;
    float high = max(_FlashHighStep, _FlashLowStep + 1e-3);
    float flash = smoothstep(_FlashLowStep, high, band) * _FlashAmount * _FlashPower;
    return mix(c, _FlashColor.rgb, clamp(flash, 0.0, 1.0));
}
// Round parts (tyres, rims) sweep from their underside to their top.
float WheelSweep() { return 0.5 + 0.5 * normalize(v_normal).y; }
)";

// Paint: the chassis texture tinted by the base colour, the sponsor decal over it, and the flash
// up the body (its texture coordinates run up the body's side).
const char* const kCarBody = R"(
uniform sampler2D ChassiTex;
uniform vec4 _BaseColor;
uniform sampler2D DecalMap;
void main() {
    vec3 paint = texture(ChassiTex, v_uv0).rgb * _BaseColor.rgb * _Color.rgb;
    vec4 decal = texture(DecalMap, v_uv0);
    paint = mix(paint, decal.rgb, decal.a);
    vec3 c = CarFlash(CarLight(paint, 0.6), v_uv0.y);
    o_color = vec4(ApplyFog(c), 1.0);
}
)";

// Glass: a top-to-bottom tint with the window decal (name and number) over it.
const char* const kCarGlass = R"(
uniform vec4 ColorTop;
uniform vec4 ColorBottom;
uniform sampler2D WindowDecals;
void main() {
    vec4 tint = mix(ColorBottom, ColorTop, clamp(v_uv0.y, 0.0, 1.0));
    vec3 c = CarLight(tint.rgb, 1.5);
    vec4 decal = texture(WindowDecals, v_uv0);
    c = CarFlash(mix(c, decal.rgb, decal.a), v_uv0.y);
    o_color = vec4(ApplyFog(c), 1.0);
}
)";

// Rims: the material colour times the wheel part's rim colour.
const char* const kCarRim = R"(
uniform vec4 RimColor;
void main() {
    vec3 c = CarFlash(CarLight(_Color.rgb * RimColor.rgb, 1.0), WheelSweep());
    o_color = vec4(ApplyFog(c), 1.0);
}
)";

// The car's plain parts: trim and dark pieces (flashing up the body), tyres (QV_CAR_WHEEL: round),
// lit with a highlight of _Shine; lamps (QV_CAR_LAMP) glow in their colour, unlit.
const char* const kCarSolid = R"(
uniform float _Shine;
void main() {
    vec3 albedo = (_Color * v_color).rgb;
#ifdef QV_CAR_LAMP
    vec3 c = albedo;
#else
    vec3 c = CarLight(albedo, _Shine);
#endif
#ifdef QV_CAR_WHEEL
    c = CarFlash(c, WheelSweep());
#else
    c = CarFlash(c, v_uv0.y);
#endif
    o_color = vec4(ApplyFog(c), 1.0);
}
)";

// The reveal's stand-in: a see-through cyan shell, bright at the scan line, gone below the fade.
const char* const kSpawnReveal = R"(
uniform float _FadeValue;
uniform float _FadeWidth;
uniform float _AlphaBoost;
void main() {
    float h = v_uv0.y * 2.0;
    float edge = max(_FadeWidth, 0.05);
    float shown = smoothstep(_FadeValue - edge, _FadeValue, h);
    float line = 1.0 - smoothstep(0.0, 0.12, abs(h - _FadeValue));
    vec3 c = _Color.rgb * (0.6 + _AlphaBoost) + vec3(line);
    o_color = vec4(c, clamp(shown * 0.55 + line * 0.6 + _AlphaBoost * 0.3, 0.0, 1.0));
}
)";

// Minimap passes: 0 the shadow, 1 the road in _TrackColor, 2 and 3 a 5-tap blur across and up.
const char* const kMinimapShadow = R"(
void main() { o_color = vec4(0.0, 0.0, 0.0, 0.5); }
)";
const char* const kMinimapTrack = R"(
uniform vec4 _TrackColor;
void main() { o_color = _TrackColor; }
)";
const char* const kMinimapBlur = R"(
uniform vec4 _BlurStep;  // one texel along the blur, in uv
void main() {
    vec4 sum = vec4(0.0);
    float w[5] = float[](0.1, 0.2, 0.4, 0.2, 0.1);
    for (int i = 0; i < 5; ++i) {
        vec4 s = texture(_MainTex, v_uv + _BlurStep.xy * float(i - 2));
        sum += vec4(s.rgb * s.a, s.a) * w[i];
    }
    o_color = sum.a > 0.0 ? vec4(sum.rgb / sum.a, sum.a) : vec4(0.0);
}
)";

}  // namespace

void RegisterGameShaders(GlShaderLibrary& library) {
    const std::string car = std::string(kCarLight) + kCarFlash;
    library.Register("Quarnvane/CarBody", {GlShaderKind::Surface, {car + kCarBody}});
    library.Register("Quarnvane/CarGlass", {GlShaderKind::Surface, {car + kCarGlass}});
    library.Register("Quarnvane/CarRim", {GlShaderKind::Surface, {car + kCarRim}});
    library.Register("Quarnvane/CarSolid", {GlShaderKind::Surface, {car + kCarSolid}});
    library.Register("Quarnvane/CarTyre",
                     {GlShaderKind::Surface, {"#define QV_CAR_WHEEL 1\n" + car + kCarSolid}});
    library.Register("Quarnvane/CarLamp",
                     {GlShaderKind::Surface, {"#define QV_CAR_LAMP 1\n" + car + kCarSolid}});
    RegisterSceneShaders(library);
    library.Register("Quarnvane/CarSpawnReveal", {GlShaderKind::Surface, {kSpawnReveal}});
    library.Register("Quarnvane/Minimap",
                     {GlShaderKind::Surface, {kMinimapShadow, kMinimapTrack, kMinimapBlur, kMinimapBlur}});
}

}  // namespace Engine
