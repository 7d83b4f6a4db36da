// The UI canvases: screen-space ones over the whole frame at its end, world-space ones merged into
// the camera's transparent queue, their glyphs from the font atlas.
#include "engine/gl/GlRenderBackend.h"

#include <algorithm>
#include <string>

#include "engine/gl/Gl.h"
#include "engine/gl/GlRenderBackendParts.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/text/FontLibrary.h"

namespace Engine {

unsigned GlRenderBackend::GlyphTexture() {
    const GlyphAtlas& atlas = FontLibrary::Default().atlas();
    if (!glyphs_) {
        glGenTextures(1, &glyphs_);
        glyphsVersion_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    if (glyphsVersion_ != atlas.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glyphsVersion_ = atlas.version();
    }
    return glyphs_;
}

void GlRenderBackend::DrawCanvases() {
    const size_t count = canvas_.Collect(FontLibrary::Default(), frame_);
    if (count == 0) return;
    BindScreen();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const FrameState saved = state_;
    const auto w = static_cast<float>(screen_.width), h = static_cast<float>(screen_.height);
    SetViewProjection(Matrix4x4::identity(), Matrix4x4::Ortho(0, w, 0, h, -10000, 10000));
    DrawUiBatches(0, count, true);
    glScissor(0, 0, screen_.width, screen_.height);
    glDisable(GL_BLEND);
    state_ = saved;
}

// World-space canvases the camera sees are merged into its transparent queue: each transparent
// draw first draws the canvases that sort before it, the end of the camera the rest. They are
// tested against the scene's depth without writing it, and blended.
void GlRenderBackend::DrawWorldCanvases(const TransparentSortKey* next) {
    const auto& ranges = canvas_.worldRanges();
    auto before = [&](size_t i) { return !next || ranges[i].key.DrawsBefore(*next); };
    if (!inCamera_ || nextWorldCanvas_ >= ranges.size() || !before(nextWorldCanvas_)) return;
    if (boundTarget_ && boundTarget_->hasDepth)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const FrameState saved = state_;
    SetViewProjection(camera_.view, camera_.projection);
    for (; nextWorldCanvas_ < ranges.size() && before(nextWorldCanvas_); ++nextWorldCanvas_)
        DrawUiBatches(ranges[nextWorldCanvas_].begin, ranges[nextWorldCanvas_].end, false);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    state_ = saved;
}

void GlRenderBackend::DrawUiBatches(size_t begin, size_t end, bool screenSpace) {
    const Matrix4x4 identity = Matrix4x4::identity();
    for (size_t i = begin; i < end; ++i) {
        const UiBatch& b = canvas_.batches()[i];
        if (b.geometry.indices.empty()) continue;
        const Material* m = b.material;
        const std::string shader = shaders_.Resolve(m ? m->shaderName() : "UI/Default");
        const Variant variant{b.glyphs || HasMainTexture(m, b.texture), inCamera_ ? state_.fogMode : 0,
                              false};
        const unsigned program = shaders_.Program(shader, 0, Keywords(m, variant), false);
        glUseProgram(program);
        SetFrameUniforms(program);
        SetMaterialUniforms(program, m, b.texture);
        ProgramInfo& info = Info(program);
        auto loc = [&](const char* n) {
            auto it = info.locations.find(n);
            return it == info.locations.end() ? -1 : it->second;
        };
        if (b.glyphs) {
            glActiveTexture(GL_TEXTURE0);
            GlyphTexture();
            glUniform1i(loc("_MainTex"), 0);
            glUniform1i(loc("u_HasMainTex"), 1);
        }
        glUniform1i(loc("u_AlphaTexture"), b.glyphs ? 1 : 0);
        // The graphic's texture is drawn at the scale and offset of its material's main texture
        // (a scrolling pattern); glyphs keep the font atlas's own.
        if (const GLint st = loc("_MainTex_ST"); st >= 0 && m && !b.glyphs) {
            static const ShaderProperty mainTex("_MainTex");
            const Vector2 s = m->GetTextureScale(mainTex), o = m->GetTextureOffset(mainTex);
            glUniform4f(st, s.x, s.y, o.x, o.y);
        }
        glUniformMatrix4fv(loc("u_Model"), 1, GL_FALSE, identity.m.data());
        if (!screenSpace) {
            // World-space canvases are not clipped: the camera's own scissor stays.
        } else if (b.clipped) {
            const int x0 = std::max(0, Mathf::RoundToInt(b.clip.xMin()));
            const int y0 = std::max(0, Mathf::RoundToInt(b.clip.yMin()));
            const int x1 = std::min(screen_.width, Mathf::RoundToInt(b.clip.xMax()));
            const int y1 = std::min(screen_.height, Mathf::RoundToInt(b.clip.yMax()));
            if (x1 <= x0 || y1 <= y0) continue;
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glScissor(0, 0, screen_.width, screen_.height);
        }
        DrawGeometry(b.geometry);
    }
    glBindVertexArray(0);
}
}  // namespace Engine
