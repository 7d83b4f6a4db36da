// The back end's draws: renderers (meshes, chunked meshes, lines, trails, particles) in their
// program variants, the sky, and full-screen blits through a material.
#include "engine/gl/GlRenderBackend.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/gl/Gl.h"
#include "engine/gl/GlRenderBackendParts.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"

namespace Engine {

// Uploads the geometry into the shared dynamic buffers, replacing what the last call put there,
// and draws it. The caller has already set the program and its uniforms. The vertex array is left
// bound.
void GlRenderBackend::DrawGeometry(const GlGeometry& geometry) {
    if (geometry.indices.empty()) return;
    glBindVertexArray(dynamic_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamic_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(GlVertex)),
                 geometry.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                 geometry.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry.indices.size()), GL_UNSIGNED_INT, nullptr);
}

// Expects the mesh's vertex array to be bound and the program ready. A chunked mesh may draw
// nothing when no chunk is in view.
void GlRenderBackend::DrawMesh(const GpuMesh& mesh, const Matrix4x4& model) {
    if (mesh.chunks.empty()) {
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        return;
    }
    // Chunk boxes are in mesh space, so the eye is brought there too instead of moving each box to
    // the world.
    const Vector3 eye = model.inverse().MultiplyPoint3x4(state_.eye);
    VisibleChunkRuns(mesh.chunks, state_.projection * state_.view * model, eye, runs_);
    if (runs_.counts.empty()) return;
    glMultiDrawElements(GL_TRIANGLES, runs_.counts.data(), GL_UNSIGNED_INT, runs_.offsets.data(),
                        static_cast<GLsizei>(runs_.counts.size()));
}

// Settles everything that must lie underneath first (a waiting sky, world canvases that sort
// earlier), then sets depth and blend state, builds any CPU geometry once, and draws it or the
// mesh in each requested pass.
void GlRenderBackend::Draw(const DrawCall& call) {
    const Renderer* r = call.renderer;
    const auto* line = dynamic_cast<const LineRenderer*>(r);
    const auto* trail = dynamic_cast<const TrailRenderer*>(r);
    const auto* particles = dynamic_cast<const ParticleSystemRenderer*>(r);
    const bool meshParticles = particles && particles->renderMode == ParticleSystemRenderMode::Mesh;
    // Lines, trails and billboards bring their own geometry. Everything else, mesh particles
    // included, is skipped without a filled call.mesh.
    if (!line && !trail && !(particles && !meshParticles) && (!call.mesh || call.mesh->triangles.empty()))
        return;

    const Material* m = call.material;
    const std::string shader = shaders_.Resolve(m ? m->shaderName() : "Hidden/Missing");
    const bool transparent = m && m->renderQueue() >= Shader::kTransparentQueue;
    // Anything but an opaque draw into the sky's target comes after the sky.
    if (skyPending_ && (transparent || !boundTarget_ || !(bound_ == skyTarget_))) FlushSky();
    // With no target bound, drawing goes to the screen.
    if (!boundTarget_) Bind(RenderTargetIdentifier());
    if (transparent) {
        // The sort distance is taken to the centre of the renderer's bounds or, without a
        // renderer, to the matrix's origin.
        const Vector3 at = r ? r->bounds().center : call.matrix.MultiplyPoint(Vector3::zero());
        const TransparentSortKey key{m->renderQueue(), r ? r->sortingLayerID : 0, r ? r->sortingOrder : 0,
                                     Vector3::Distance(state_.eye, at)};
        // Blending depends on order, so canvases that sort before this draw must already be in the
        // picture.
        DrawWorldCanvases(&key);
    }
    if (boundTarget_->hasDepth) {
        glEnable(GL_DEPTH_TEST);
        // Transparent surfaces are hidden by nearer opaque ones but write no depth, so they do not
        // hide what is blended after them.
        glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }

    // Geometry made on the CPU is in world space.
    scratch_.Clear();
    if (line) BuildLine(scratch_, *line, state_.eye);
    if (trail) BuildTrail(scratch_, *trail, state_.eye);
    if (particles && !meshParticles) {
        // The inverse view turns the camera's right and up axes into world directions, which the
        // quads are spread along.
        const Matrix4x4 inv = state_.view.inverse();
        BuildBillboards(scratch_, *particles, inv.MultiplyVector(Vector3::right()).normalized(),
                        inv.MultiplyVector(Vector3::up()).normalized());
    }

    const int passes = shaders_.PassCount(shader);
    // A negative pass means all of them. With 3 passes, -1 draws 0 to 2, while 5 is clamped and
    // draws only pass 2.
    const int first = call.pass >= 0 ? std::min(call.pass, passes - 1) : 0;
    const int last = call.pass >= 0 ? first : passes - 1;
    // A light-mapped renderer samples its map with its own scale and offset.
    const Texture* lightmap = nullptr;
    // An index beyond the list leaves the renderer without a light map instead of reading past the
    // end.
    if (r && r->lightmapIndex >= 0 && RenderSystem::Find()) {
        const auto& maps = RenderSystem::Find()->renderSettings().lightmaps;
        if (static_cast<size_t>(r->lightmapIndex) < maps.size())
            lightmap = maps[static_cast<size_t>(r->lightmapIndex)].get();
    }
    // Fog belongs to a camera, so draws outside one use the variant without it.
    const Variant variant{HasMainTexture(m, nullptr), inCamera_ ? state_.fogMode : 0, lightmap != nullptr};
    const std::vector<std::string> keywords = Keywords(m, variant);
    for (int pass = first; pass <= last; ++pass) {
        const unsigned program =
            m ? shaders_.Program(shader, pass, keywords, false) : shaders_.Placeholder(GlShaderKind::Surface);
        // Uniform calls act on the program in use, so this precedes all the setters.
        glUseProgram(program);
        SetFrameUniforms(program);
        SetMaterialUniforms(program, m, nullptr);
        ProgramInfo& info = Info(program);
        // A uniform the program lacks gives -1, which GL silently ignores, so the callers need no
        // checks.
        auto loc = [&](const char* n) {
            auto it = info.locations.find(n);
            return it == info.locations.end() ? -1 : it->second;
        };
        // A light map is found only through a renderer, so r is not null here. Unit 0 is made
        // active again for the code that follows.
        if (lightmap) {
            glActiveTexture(GL_TEXTURE1);
            if (TextureId(lightmap)) {
                glUniform1i(loc("u_HasLightmap"), 1);
                const Vector4 so = r->lightmapScaleOffset;
                glUniform4f(loc("u_LightmapST"), so.x, so.y, so.z, so.w);
            }
            glActiveTexture(GL_TEXTURE0);
        }
        if (!scratch_.indices.empty()) {
            const Matrix4x4 identity = Matrix4x4::identity();
            glUniformMatrix4fv(loc("u_Model"), 1, GL_FALSE, identity.m.data());
            DrawGeometry(scratch_);
        } else if (meshParticles) {
            const ParticleSystem* ps = particles->particleSystem();
            const auto& meshes = particles->meshes();
            if (!ps || meshes.empty()) continue;
            for (const auto& p : ps->particles()) {
                // The seed picks the mesh, so a particle keeps the same one while its seed and the
                // list stay unchanged: seed 7 with 3 meshes takes index 1.
                const Mesh* mesh = meshes[p.randomSeed % meshes.size()].get();
                if (!mesh) continue;
                const Matrix4x4 model = Matrix4x4::TRS(
                    ps->WorldPosition(p), Quaternion::Euler(0, 0, p.rotation), Vector3::one() * p.startSize);
                glUniformMatrix4fv(loc("u_Model"), 1, GL_FALSE, model.m.data());
                GpuMesh& g = MeshBuffers(*mesh);
                glBindVertexArray(g.vao);
                // Particle meshes are drawn whole, without the chunk culling of DrawMesh.
                glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
            }
        } else {
            glUniformMatrix4fv(loc("u_Model"), 1, GL_FALSE, call.matrix.m.data());
            GpuMesh& g = MeshBuffers(*call.mesh);
            glBindVertexArray(g.vao);
            DrawMesh(g, call.matrix);
        }
    }
    // With no vertex array bound, later index buffer bindings cannot change the one stored in a
    // mesh.
    glBindVertexArray(0);
}

void GlRenderBackend::DrawSky(const Material& sky) {
    const std::string shader = shaders_.Resolve(sky.shaderName());
    const unsigned program = shaders_.Program(shader, 0, Keywords(&sky), false);
    // The sky lies on the far plane: behind whatever is already drawn with depth.
    if (boundTarget_ && boundTarget_->hasDepth)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // The sky leaves the depth buffer as it was, so later draws are tested only against real
    // objects.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(program);
    SetFrameUniforms(program);
    SetMaterialUniforms(program, &sky, nullptr);
    glBindVertexArray(emptyVao_);
    // No vertex buffer is read; the vertex shader has to place the three corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlRenderBackend::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                           const Material* material, int pass) {
    // A sky still waiting may belong to the source image, so it is drawn before that is read.
    FlushSky();
    Target& dst = TargetFor(destination);
    // The source as a texture: a render texture's (or the screen's) colour, or an uploaded image.
    unsigned sourceId = 0;
    const Texture* sourceTexture =
        source.kind == RenderTargetIdentifier::Kind::Texture ? source.texture : nullptr;
    // Ordinary images are uploaded if needed. Render textures and the screen already have a colour
    // texture in their target.
    if (sourceTexture && !sourceTexture->IsRenderTexture())
        sourceId = TextureId(sourceTexture);
    else
        sourceId = TargetFor(source).color;
    // Sampling a texture while drawing into it is undefined in GL.
    if (sourceId == dst.color) {
        // Reading and writing one image: read a copy.
        Resize(blitCopy_, dst.width, dst.height, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, dst.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blitCopy_.framebuffer);
        // Left on, the scissor box of the previous target would crop the copy.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, dst.width, dst.height, 0, 0, dst.width, dst.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glEnable(GL_SCISSOR_TEST);
        sourceId = blitCopy_.color;
    }
    // Bound by hand instead of through Bind, which would limit a camera's own target to the
    // camera's pixelRect; a blit covers the whole image.
    glBindFramebuffer(GL_FRAMEBUFFER, dst.framebuffer);
    bound_ = destination;
    boundTarget_ = &dst;
    glViewport(0, 0, dst.width, dst.height);
    glScissor(0, 0, dst.width, dst.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);

    const std::string shader = shaders_.Resolve(material ? material->shaderName() : "Hidden/BlitCopy");
    const int passes = shaders_.PassCount(shader);
    const int first = pass >= 0 ? std::min(pass, passes - 1) : 0;
    const int last = pass >= 0 ? first : passes - 1;
    // Each pass reads the same source image; the output of one pass is not fed to the next.
    for (int p = first; p <= last; ++p) {
        const unsigned program = shaders_.Program(shader, p, Keywords(material, {true, 0, false}), true);
        glUseProgram(program);
        if (shaders_.BlendsPass(shader, p)) {
            glEnable(GL_BLEND);
            // Colour is blended but the target keeps its own alpha: a source alpha of 0.5 over a
            // stored alpha of 0.8 mixes the colours half and half and leaves 0.8.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        } else {
            glDisable(GL_BLEND);
        }
        SetFrameUniforms(program);
        // The source stands in for the material's main texture.
        SetMaterialUniforms(program, material, sourceTexture ? sourceTexture : nullptr);
        ProgramInfo& info = Info(program);
        // Done after the material's values are set, so that the source, or its copy, replaces
        // whatever main texture they bound.
        if (auto it = info.locations.find("_MainTex"); it != info.locations.end()) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sourceId);
            glUniform1i(it->second, 0);
        }
        if (auto it = info.locations.find("u_HasMainTex"); it != info.locations.end())
            glUniform1i(it->second, 1);
        // The frame state may still hold the camera's fog mode, and fog must not be applied to a
        // finished picture again.
        if (auto it = info.locations.find("u_FogMode"); it != info.locations.end())
            glUniform1i(it->second, 0);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
}  // namespace Engine
