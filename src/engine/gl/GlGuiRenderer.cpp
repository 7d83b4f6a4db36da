/*
 * Hands one frame of GUI draw data to the toolkit's OpenGL back end, scaled to the screen target
 * and with engine image pointers swapped for GL texture names. The toolkit's back end starts at
 * the first drawable frame, and the destructor shuts it down only if it started.
 */
#include "engine/gl/GlGuiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstdint>

#include "engine/gl/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

GlGuiRenderer::~GlGuiRenderer() {
    if (initialised_) ImGui_ImplOpenGL3_Shutdown();
}

void GlGuiRenderer::Render(void* drawData) {
    RenderSystem* rs = RenderSystem::Find();
    auto* gl = rs ? dynamic_cast<GlRenderBackend*>(&rs->backend()) : nullptr;
    auto* dd = static_cast<ImDrawData*>(drawData);
    if (!gl || !dd || dd->DisplaySize.x <= 0 || dd->DisplaySize.y <= 0) return;
    if (!initialised_) {
        ImGui_ImplOpenGL3_Init("#version 330 core");
        initialised_ = true;
    }
    ImGui_ImplOpenGL3_NewFrame();  // makes the font texture on first use
    // The GUI's size is stretched over the whole screen.
    dd->FramebufferScale = ImVec2(static_cast<float>(gl->screenWidth()) / dd->DisplaySize.x,
                                  static_cast<float>(gl->screenHeight()) / dd->DisplaySize.y);
    const ImTextureID font = ImGui::GetIO().Fonts->TexID;
    for (int i = 0; i < dd->CmdListsCount; ++i)
        for (ImDrawCmd& cmd : dd->CmdLists[i]->CmdBuffer)
            if (!cmd.TextureId) {
                // Drawn before the font texture existed (the first frame).
                cmd.TextureId = font;
            } else if (cmd.TextureId != font) {
                // The swap is made in place, so the same draw data must not come through twice: a
                // GL name would then be read as a Texture pointer.
                const unsigned name = gl->TextureName(static_cast<const Texture*>(cmd.TextureId));
                cmd.TextureId = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(name));
            }
    // The toolkit draws into whichever framebuffer is bound.
    gl->BindScreen();
    ImGui_ImplOpenGL3_RenderDrawData(dd);
    gl->BindScreen();
}

}  // namespace Engine
