#pragma once
// The GLSL of the game's own materials: the car's paint, glass and rims, the spawn reveal, and the
// minimap's four passes. Registered with every shader library.
namespace Engine {

class GlShaderLibrary;

void RegisterGameShaders(GlShaderLibrary& library);

}  // namespace Engine
