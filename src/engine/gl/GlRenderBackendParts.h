#pragma once
// What the OpenGL back end's sources share: the program variant a draw is compiled for, its
// keywords, the texture a draw binds for a property, and the vertex layout of GlVertex. The back
// end is one class over several sources, one concern each: GlRenderBackend (targets, frames,
// cameras, the sky, reading back), GlRenderBackendResources (textures and meshes on the GPU),
// GlRenderBackendUniforms (the values a program reads), GlRenderBackendDraw (draws and blits) and
// GlRenderBackendUi (the UI canvases).
#include <string>
#include <vector>

namespace Engine {

class Material;
class PropertySheet;
class ShaderProperty;
class Texture;

// What a draw's fragment stage needs to know when it is compiled: whether a main texture is
// bound, the fog's formula (0 none) and whether a light map is read. On a software rasterizer a
// branch on a uniform costs both of its sides, so these are program variants, not uniforms.
struct Variant {
    bool mainTexture = false;
    int fogMode = 0;
    bool lightmap = false;
};

// The material's and the global keywords, then the variant's own defines.
std::vector<std::string> Keywords(const Material* m, const Variant& variant = {});

// The texture a draw binds for a property: the override, else the material's, else the globals'.
const Texture* DrawTexture(const Material* m, const PropertySheet* globals, const ShaderProperty& prop,
                           const Texture* override);

// Whether SetMaterialUniforms binds a main texture: any 2-D or render texture uploads.
bool HasMainTexture(const Material* m, const Texture* mainOverride);

// Describes GlVertex to the bound vertex array and buffer.
void SetupVertexLayout();

}  // namespace Engine
