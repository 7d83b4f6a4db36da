#pragma once
// Draws the developer GUI's frames over the screen through the toolkit's OpenGL3 back end, after
// the cameras and the canvases. GUI images name engine textures; they are handed to the back end
// as the OpenGL back end's texture names. Input does not come through here: the GUI reads the
// engine's input system, which the window fills from SDL.
#include "engine/gui/ImmediateGui.h"

namespace Engine {

class GlGuiRenderer : public GuiRenderer {
public:
    GlGuiRenderer() = default;
    ~GlGuiRenderer() override;
    // Draws only while the runtime renders with the OpenGL back end.
    void Render(void* drawData) override;

private:
    bool initialised_ = false;
};

}  // namespace Engine
