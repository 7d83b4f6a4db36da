#pragma once
// Draws the window decal of a car: the driver's name above the race number, white with a dark
// edge on a clear ground, into a render texture that the glass materials show.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Pellucor::Quarnvane {

class WindowDecalGenerator : public Engine::Behaviour {
public:
    // Sizes in pixels of one font cell of the name and of the number.
    int nameScale = 9;
    int numberScale = 22;
    Engine::Color32 textColor{255, 255, 255, 255};
    Engine::Color32 edgeColor{20, 20, 24, 255};

    // Draws the name and number (decimal digits) and copies the picture into the target.
    void GenerateTexture(Engine::RenderTexture& renderTarget, const std::string& username, int number);

    // The last picture drawn (the CPU copy the render texture was filled from).
    const Engine::Texture2DPtr& picture() const { return picture_; }

    // The picture of a text in our 5 x 7 cell font, each cell `scale` pixels: its width in pixels.
    static int TextWidth(const std::string& text, int scale);

private:
    void DrawText(const std::string& text, int centreX, int baselineY, int scale);

    Engine::Texture2DPtr picture_;
    std::vector<Engine::Color32> pixels_;
};

}  // namespace Pellucor::Quarnvane
