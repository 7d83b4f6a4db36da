#pragma once
// The GLSL text of our shaders: the shared vertex stages and the built-in fragment stages.
#include <string>

namespace Engine::GlSources {

// Uniforms, inputs and helpers every fragment stage sees (after #version and the keyword defines).
extern const char* const kFragmentPrelude;
extern const char* const kSurfaceVertex;
extern const char* const kBlitVertex;
extern const char* const kSkyVertex;

extern const char* const kStandard;     // lit: ambient + one directional light, light map, fog
extern const char* const kUnlit;        // colour x texture, fog
extern const char* const kVertexColor;  // colour x texture x vertex colour, fog (particles, lines)
extern const char* const kUi;           // colour x texture x vertex colour, no fog
extern const char* const kSky;          // gradient or panorama turned by _Rotation, sun glow
extern const char* const kNoise;        // Grain(world xz) for ground without image files
extern const char* const kTrack;        // road surfaces: colour with a ground grain, fog
extern const char* const kTerrain;      // lit ground with a grain and patches, fog
extern const char* const kBlitCopy;
extern const char* const kBlitTint;    // x _Color
extern const char* const kBlitInvert;  // 1 - rgb
// The motion blur's passes: 0 blurs away from the screen centre, 1 lays the blur over the image
// (blended by its alpha), 2 shows the blur mask, 3 blurs along the camera's motion.
extern const char* const kMotionBlurCommon;
extern const char* const kMotionBlurFixed;
extern const char* const kMotionBlurToScreen;
extern const char* const kMotionBlurMask;
extern const char* const kMotionBlurCamera;
extern const char* const kPlaceholder;

}  // namespace Engine::GlSources
