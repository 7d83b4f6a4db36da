// The garage's and the scenes' materials, and the glow of the menus' cards. Property names are the
// ones the scene components write.
#include <string>

#include "engine/gl/GlGameShaders.h"
#include "engine/gl/GlShaderLibrary.h"

namespace Engine {

namespace {

// Ambient plus the sun, from whichever side faces the camera (as "Standard").
const char* const kSceneLight = R"(
vec3 SceneLight() {
    vec3 n = normalize(v_normal);
    if (dot(n, u_CameraPos - v_world) < 0.0) n = -n;
    return u_Ambient + u_LightColor * max(dot(n, u_LightDir), 0.0);
}
)";

// The garage's floor and walls. Behind the main menu and the store (_Transition 0) they rest dim and
// cool, so the screens in front read; on the garage screens (1) they are lit in full. The floor's
// baked light (_BakedLight) is read at its uv through _LightMapTiling and _LightMapOffset; a surface
// without one reads white.
const char* const kGarageSurface = R"(
uniform float _Transition;
uniform vec4 _LightMapTiling;
uniform vec4 _LightMapOffset;
uniform sampler2D _BakedLight;
void main() {
    vec4 albedo = _Color * MainTex() * v_color;
    vec3 baked = texture(_BakedLight, v_uv0 * _LightMapTiling.xy + _LightMapOffset.xy).rgb;
    vec3 lit = albedo.rgb * SceneLight() * baked;
    vec3 resting = lit * vec3(0.42, 0.46, 0.58);
    o_color = vec4(ApplyFog(mix(resting, lit, clamp(_Transition, 0.0, 1.0))), albedo.a);
}
)";

// A prop in a colour of its own: the albedo times Color_CustomColorTint.
const char* const kTintedProp = R"(
uniform vec4 Color_CustomColorTint;
void main() {
    vec4 albedo = _Color * MainTex() * v_color * Color_CustomColorTint;
    o_color = vec4(ApplyFog(albedo.rgb * SceneLight()), 1.0);
}
)";

// The spectators: lit, and dimmed towards a fifth of their colour as Vector1_CrowdIntensity falls
// from 1 (near) to 0 (far).
const char* const kCrowd = R"(
uniform float Vector1_CrowdIntensity;
void main() {
    vec4 albedo = _Color * MainTex() * v_color;
    float dim = mix(0.2, 1.0, clamp(Vector1_CrowdIntensity, 0.0, 1.0));
    o_color = vec4(ApplyFog(albedo.rgb * SceneLight() * dim), 1.0);
}
)";

// A card's glow over its image, in _GlowColor. The image's uv run from 0 at its edges (a sliced
// image keeps its border's width), so the distance to the nearest edge in uv is the frame:
// - _EdgeGlowAmount lights a frame along the edge, and _EdgeAnimation (0..1) runs a ripple from the
//   edge inwards;
// - _BGGlowAmount tints the whole card;
// - _MaskAmount keeps the glow inside the image's shape (1) or lets it over its clear corners (0);
// - _TotalGlowAmount scales it all, and _EnableGlow 0 leaves the plain image.
const char* const kCardGlow = R"(
uniform int u_AlphaTexture;
uniform vec4 _GlowColor;
uniform float _EdgeGlowAmount;
uniform float _BGGlowAmount;
uniform float _EdgeAnimation;
uniform float _TotalGlowAmount;
uniform int _EnableGlow;
uniform float _MaskAmount;
void main() {
    vec4 t = MainTex();
    if (u_AlphaTexture != 0) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 base = _Color * t * v_color;
    if (_EnableGlow == 0 || _TotalGlowAmount <= 0.0) {
        o_color = base;
        return;
    }
    vec2 e2 = min(v_uv, 1.0 - v_uv);
    float edge = clamp(min(e2.x, e2.y), 0.0, 0.5);
    float frame = 1.0 - smoothstep(0.06, 0.26, edge);
    float ripple = 1.0 - smoothstep(0.0, 0.05, abs(edge - _EdgeAnimation * 0.4));
    float glow = clamp(_EdgeGlowAmount * max(frame, ripple * (1.0 - _EdgeAnimation)) + _BGGlowAmount, 0.0, 1.0);
    glow *= clamp(_TotalGlowAmount, 0.0, 1.0);
    float shape = mix(1.0, t.a, clamp(_MaskAmount, 0.0, 1.0));
    vec3 rgb = mix(base.rgb, _GlowColor.rgb, glow * shape);
    o_color = vec4(rgb, max(base.a, glow * shape * _GlowColor.a));
}
)";

}  // namespace

void RegisterSceneShaders(GlShaderLibrary& library) {
    const std::string light = kSceneLight;
    library.Register("Quarnvane/GarageSurface", {GlShaderKind::Surface, {light + kGarageSurface}});
    library.Register("Quarnvane/TintedProp", {GlShaderKind::Surface, {light + kTintedProp}});
    library.Register("Quarnvane/Crowd", {GlShaderKind::Surface, {light + kCrowd}});
    library.Register("UI/CardGlow", {GlShaderKind::Surface, {kCardGlow}});
}

}  // namespace Engine
