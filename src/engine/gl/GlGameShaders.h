#pragma once
// The GLSL of the game's own materials: the car's paint, glass, rims and plain parts with the
// body-kit flash, the spawn reveal and the minimap's four passes (GlGameShaders.cpp); the garage's
// surfaces, props and crowd and the menu cards' glow (GlSceneShaders.cpp). Registered with every
// shader library.
namespace Engine {

class GlShaderLibrary;

void RegisterGameShaders(GlShaderLibrary& library);
// Called by RegisterGameShaders.
void RegisterSceneShaders(GlShaderLibrary& library);

}  // namespace Engine
