// The values a program reads: its active uniforms (asked once per program), the frame's
// (view, camera, light, fog) and a material's over the globals over the shader's defaults.
#include "engine/gl/GlRenderBackend.h"

#include <cstring>
#include <string>

#include "engine/gl/Gl.h"
#include "engine/gl/GlRenderBackendParts.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

namespace {

// The length test comes first because the subtraction would wrap for a string shorter than the
// suffix.
bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Values a shader sees when neither the material nor the globals set them.
Vector4 DefaultVector(const std::string& name) {
    // White is neutral in a product, so a shader that multiplies by an unset colour keeps its
    // texture's colours.
    if (name == "_Color" || name == "_TintColor") return {1, 1, 1, 1};
    if (name == "_SkyTint") return {0.30f, 0.50f, 0.85f, 1};
    if (name == "_HorizonColor") return {0.78f, 0.85f, 0.92f, 1};
    if (name == "_GroundColor") return {0.42f, 0.40f, 0.37f, 1};
    // Scale 1 and offset 0, which leaves uv unchanged.
    if (EndsWith(name, "_ST")) return {1, 1, 0, 0};
    return {};
}

float DefaultFloat(const std::string& name) {
    if (name == "_Exposure") return 1.0f;
    return 0.0f;
}

}  // namespace

// Asks GL for the active uniforms on the first call for a program and answers from programs_
// afterwards. Locations go by name into one map; the list of values is what SetMaterialUniforms
// walks.
GlRenderBackend::ProgramInfo& GlRenderBackend::Info(unsigned program) {
    auto [it, inserted] = programs_.try_emplace(program);
    if (inserted) {
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[128];
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
            const std::string n(name, static_cast<size_t>(length));
            const GLint location = glGetUniformLocation(program, name);
            it->second.locations[n] = location;
            // Names starting with u_ belong to the back end, which sets them by name. Keeping them
            // out of values stops the material pass from overwriting them with defaults.
            if (n.rfind("u_", 0) != 0) it->second.values.push_back({n, type, location});
        }
    }
    return it->second;
}

// Writes to the program in use, so glUseProgram must come first. A uniform the program lacks gets
// location -1, which GL ignores silently, so one list of calls serves every program.
void GlRenderBackend::SetFrameUniforms(unsigned program) {
    ProgramInfo& info = Info(program);
    auto loc = [&](const char* n) {
        auto it = info.locations.find(n);
        return it == info.locations.end() ? -1 : it->second;
    };
    glUniformMatrix4fv(loc("u_View"), 1, GL_FALSE, state_.view.m.data());
    glUniformMatrix4fv(loc("u_Proj"), 1, GL_FALSE, state_.projection.m.data());
    // Undoes projection and view together, taking clip-space positions back to world space.
    const Matrix4x4 invViewProj = (state_.projection * state_.view).inverse();
    glUniformMatrix4fv(loc("u_InvViewProj"), 1, GL_FALSE, invViewProj.m.data());
    glUniform3f(loc("u_CameraPos"), state_.eye.x, state_.eye.y, state_.eye.z);
    glUniform3f(loc("u_LightDir"), state_.lightDir.x, state_.lightDir.y, state_.lightDir.z);
    glUniform3f(loc("u_LightColor"), state_.lightColor.x, state_.lightColor.y, state_.lightColor.z);
    glUniform3f(loc("u_Ambient"), state_.ambient.x, state_.ambient.y, state_.ambient.z);
    // Fog applies only while a camera is drawing; DrawUiBatches picks its fog variant by the same
    // test.
    glUniform1i(loc("u_FogMode"), inCamera_ ? state_.fogMode : 0);
    glUniform4f(loc("u_FogColor"), state_.fogColor.r, state_.fogColor.g, state_.fogColor.b,
                state_.fogColor.a);
    glUniform3f(loc("u_FogParams"), state_.fogParams.x, state_.fogParams.y, state_.fogParams.z);
    // Uniforms keep their value in a program between draws, so this clears what an earlier draw
    // may have set. A draw that reads a light map has to set it after this call.
    glUniform1i(loc("u_HasLightmap"), 0);
}

// Fills each listed uniform from the material, then the globals, then the defaults above. The
// program must already be in use. Values a caller wants to replace, as DrawUiBatches does for
// glyphs, are set afterwards.
void GlRenderBackend::SetMaterialUniforms(unsigned program, const Material* material,
                                          const Texture* mainOverride) {
    ProgramInfo& info = Info(program);
    RenderSystem* rs = RenderSystem::Find();
    const PropertySheet* globals = rs ? &rs->globals() : nullptr;
    // Other samplers take units from 2 upwards in the order they are listed: _BakedLight, _MainTex
    // and one more sampler get units 2, 0 and 3.
    int unit = 2;  // 0: _MainTex, 1: _LightMap
    bool hasMain = false;
    for (const Uniform& u : info.values) {
        const ShaderProperty prop(u.name);
        switch (u.type) {
            case GL_FLOAT:
            case GL_INT: {
                float v = DefaultFloat(u.name);
                // A property the shader declares is read from the material even if it was never
                // set there, so a global of the same name cannot replace it.
                if (material && (material->values().HasFloat(prop) || material->shader()->Declares(prop)))
                    v = material->GetFloat(prop);
                else if (globals && globals->HasFloat(prop))
                    v = globals->GetFloat(prop);
                // Integer uniforms are stored as floats and truncated here, so 2.9 arrives as 2.
                u.type == GL_INT ? glUniform1i(u.location, static_cast<int>(v)) : glUniform1f(u.location, v);
                break;
            }
            case GL_FLOAT_VEC4:
            case GL_FLOAT_VEC3: {
                Vector4 v = DefaultVector(u.name);
                // Scale and offset belong to a texture, so the suffix is cut off to find it:
                // _MainTex_ST leads to _MainTex. They come from the sheet that holds that texture,
                // material before globals.
                if (EndsWith(u.name, "_ST")) {
                    const std::string tex = u.name.substr(0, u.name.size() - 3);
                    const PropertySheet* sheet = material && material->values().HasTexture(tex)
                                                     ? &material->values()
                                                 : globals && globals->HasTexture(tex) ? globals
                                                                                       : nullptr;
                    // With an override the sheet's tiling would belong to a different image, so
                    // the default of scale 1 and offset 0 stays.
                    if (sheet && !mainOverride) {
                        const Vector2 s = sheet->GetTextureScale(tex), o = sheet->GetTextureOffset(tex);
                        v = {s.x, s.y, o.x, o.y};
                    }
                } else if (material &&
                           (material->values().HasVector(prop) || material->shader()->Declares(prop))) {
                    v = material->GetVector(prop);
                } else if (globals && globals->HasVector(prop)) {
                    v = globals->GetVector(prop);
                }
                u.type == GL_FLOAT_VEC4 ? glUniform4f(u.location, v.x, v.y, v.z, v.w)
                                        : glUniform3f(u.location, v.x, v.y, v.z);
                break;
            }
            case GL_FLOAT_MAT4: {
                Matrix4x4 m = Matrix4x4::identity();
                // Unlike floats and vectors, a matrix that is merely declared does not count as
                // set, so the globals and then identity still apply.
                if (material && material->values().HasMatrix(prop))
                    m = material->GetMatrix(prop);
                else if (globals && globals->HasMatrix(prop))
                    m = globals->GetMatrix(prop);
                glUniformMatrix4fv(u.location, 1, GL_FALSE, m.m.data());
                break;
            }
            case GL_SAMPLER_2D: {
                // The sampler is pointed at its fixed unit and nothing is bound to it here.
                if (u.name == "_LightMap") {
                    glUniform1i(u.location, 1);
                    break;
                }
                const bool main = u.name == "_MainTex";
                const Texture* tex = DrawTexture(material, globals, prop, main ? mainOverride : nullptr);
                const int at = main ? 0 : unit++;
                // The unit is selected before TextureId because that call binds to whichever unit
                // is active.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(at));
                const unsigned id = TextureId(tex);
                // A result of 0 means nothing was bound, and without this fallback the unit would
                // still show a texture from an earlier draw.
                if (!id) glBindTexture(GL_TEXTURE_2D, white_);
                if (main) hasMain = id != 0;
                glUniform1i(u.location, at);
                break;
            }
            default:
                break;
        }
    }
    // Set after the loop, once the samplers have been visited; a program without _MainTex gets 0.
    if (auto it = info.locations.find("u_HasMainTex"); it != info.locations.end())
        glUniform1i(it->second, hasMain ? 1 : 0);
    // Returns to unit 0 so that later binds which select no unit do not land on the last
    // sampler's.
    glActiveTexture(GL_TEXTURE0);
}
}  // namespace Engine
