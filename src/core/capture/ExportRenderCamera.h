#pragma once
// Renders a camera into a PNG file of any size, independent of the screen: store screenshots and
// marketing captures at the stores' resolutions. The camera is the first one on this object or
// below it, found on first use and kept.
#include <string>

#include "core/capture/Vector2Int.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"

namespace Engine {
class Camera;
}

namespace Pellucor::Utils {

class ExportRenderCamera : public Engine::Behaviour {
public:
    // Rich-text log line of a capture: the path, the width and the height.
    static constexpr const char* kCapturedMessage =
        "<color=green><b>Screenshot captured.</b></color><color=white> It was saved at \"</color><i>{0}</i>"
        "<color=white>\". ({1} x {2})</color>";

    // Pixel format of the captured image.
    Engine::TextureFormat textureFormat = Engine::TextureFormat::RGBA32;

    Engine::Camera* renderCamera();

    // Renders the camera into a temporary target of `resolution` pixels with `antiAliasing`
    // samples (1, 2, 4 or 8; others mean 1), reads it back and writes it as a PNG file to
    // `savePath`, a path inside the save folder, replacing any file there. Logs and returns false
    // when there is no camera, the size is out of range, the path leaves the save folder or the
    // file cannot be written.
    bool SnapScreenshot(const std::string& savePath, Vector2Int resolution, int antiAliasing);

private:
    Engine::Ref<Engine::Camera> m_renderCamera;
};

}  // namespace Pellucor::Utils
