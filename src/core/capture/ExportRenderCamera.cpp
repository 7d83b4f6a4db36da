/*
 * Takes a picture with a camera at a chosen size and saves it as a PNG. The input is checked
 * first, before anything is allocated or changed. The camera then draws into a temporary target,
 * the pixels are copied into a texture, and the camera and active target are put back before the
 * file is written.
 */
#include "core/capture/ExportRenderCamera.h"

#include <memory>
#include <optional>

#include "core/logging/Log.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTexture.h"

namespace Pellucor::Utils {

Engine::Camera* ExportRenderCamera::renderCamera() {
    // The search runs again whenever the reference is empty, so a camera added after a failed call
    // is still found.
    if (!m_renderCamera) m_renderCamera = GetComponentInChildren<Engine::Camera>();
    return m_renderCamera.get();
}

bool ExportRenderCamera::SnapScreenshot(const std::string& savePath, Vector2Int resolution,
                                        int antiAliasing) {
    Engine::Camera* camera = renderCamera();
    if (!camera) {
        Log::Error("Screenshot not taken: no camera on {0} or below it.", gameObject()->name);
        return false;
    }
    // Each side must lie between 1 and kMaxSize; 0 x 1080, for example, is refused before a target
    // is requested.
    if (resolution.x < 1 || resolution.y < 1 || resolution.x > Engine::Texture::kMaxSize ||
        resolution.y > Engine::Texture::kMaxSize) {
        Log::Error("Screenshot not taken: {0} x {1} is not a valid resolution.", resolution.x, resolution.y);
        return false;
    }
    // The caller picks the file; a relative path is taken from the save folder.
    if (savePath.empty()) {
        Log::Error("Screenshot not taken: no file name given.");
        return false;
    }
    const std::optional<Engine::Files::Path> path = Engine::Files::Path(savePath).is_absolute()
                                                        ? Engine::Files::Path(savePath)
                                                        : Engine::Files::SaveFolder() / savePath;

    Engine::RenderTextureDescriptor descriptor;
    descriptor.width = resolution.x;
    descriptor.height = resolution.y;
    descriptor.depthBufferBits = 0;
    descriptor.colorFormat = Engine::RenderTextureFormat::Default;
    descriptor.msaaSamples = antiAliasing;
    const Engine::RenderTexturePtr target = Engine::RenderTexture::GetTemporary(descriptor);

    // The camera and the active target are put back as they were once the image is read.
    const Engine::RenderTexturePtr previousTarget = camera->targetTexture;
    // Read before the target is switched below; otherwise the value to restore would be lost.
    Engine::RenderTexture* previousActive = Engine::RenderTexture::active();
    camera->targetTexture = target;
    camera->Render();
    // ReadPixels copies from the active target, so the one just drawn must be active.
    Engine::RenderTexture::SetActive(target.get());
    Engine::Texture2D image(resolution.x, resolution.y, textureFormat, false, "Screenshot");
    image.ReadPixels(
        Engine::Rect(0.0f, 0.0f, static_cast<float>(resolution.x), static_cast<float>(resolution.y)), 0, 0);
    // The camera lets go of the temporary target before it is released, so it can't draw into one
    // that is no longer its own.
    camera->targetTexture = previousTarget;
    Engine::RenderTexture::SetActive(previousActive);
    Engine::RenderTexture::ReleaseTemporary(target);

    std::string error;
    // The pixels are in memory and the render state is restored by now, so a failed write has
    // nothing left to undo.
    if (!Engine::Files::WriteAllTextAtomic(*path, Engine::EncodePng(image), &error)) {
        Log::Error("Screenshot not saved: {0}", error);
        return false;
    }
    Log::Info(kCapturedMessage, path->string(), resolution.x, resolution.y);
    return true;
}

}  // namespace Pellucor::Utils
