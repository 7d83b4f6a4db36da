/*
 * Settles what a draw needs before it is issued: which texture a property resolves to, which
 * keyword list its program is compiled with, and how its vertices are laid out. HasMainTexture
 * uses the same lookup as DrawTexture, so a caller can put its answer in a Variant, which Keywords
 * then turns into defines. Nothing is cached here; the global values are read from RenderSystem
 * when one exists and skipped otherwise.
 */
#include "engine/gl/GlRenderBackendParts.h"

#include <algorithm>
#include <cstddef>

#include "engine/gl/Gl.h"
#include "engine/gl/GlGeometry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex
// array and its buffer must both be bound first.
void SetupVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, color)));
}

std::vector<std::string> Keywords(const Material* m, const Variant& variant) {
    std::vector<std::string> k = m ? m->shaderKeywords() : std::vector<std::string>{};
    if (RenderSystem* rs = RenderSystem::Find())
        for (const std::string& g : rs->globals().keywords())
            if (std::find(k.begin(), k.end(), g) == k.end()) k.push_back(g);
    if (variant.mainTexture) k.push_back("QV_MAIN_TEX");
    // A mode outside 1 to 3 adds no fog define; mode 2 adds QV_FOG_2.
    if (variant.fogMode >= 1 && variant.fogMode <= 3)
        k.push_back("QV_FOG_" + std::to_string(variant.fogMode));
    if (variant.lightmap) k.push_back("QV_LIGHTMAP");
    // Sorting makes the list independent of the order in which keywords were enabled, so equal
    // sets compare equal.
    std::sort(k.begin(), k.end());
    return k;
}

const Texture* DrawTexture(const Material* m, const PropertySheet* globals, const ShaderProperty& prop,
                           const Texture* override) {
    if (override) return override;
    if (m && m->GetTexture(prop)) return m->GetTexture(prop).get();
    return globals && globals->GetTexture(prop) ? globals->GetTexture(prop).get() : nullptr;
}

bool HasMainTexture(const Material* m, const Texture* mainOverride) {
    static const ShaderProperty mainTex("_MainTex");
    RenderSystem* rs = RenderSystem::Find();
    const Texture* t = DrawTexture(m, rs ? &rs->globals() : nullptr, mainTex, mainOverride);
    // Accepts just the kinds TextureId can upload; for another kind it returns 0 and no main
    // texture is bound.
    return t && (t->IsRenderTexture() || dynamic_cast<const Texture2D*>(t));
}

}  // namespace Engine
