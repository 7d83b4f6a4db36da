/*
 * Polls the emitters once per frame and switches a camera and an image on or off to match. While
 * icons fly it also keeps the render texture at the screen's size and the camera framed so that
 * one world unit covers one pixel.
 */
#include "presentation/effects/CurrencyParticleView.h"

#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "presentation/effects/CoinParticleController.h"

bool CurrencyParticleView::Flying() const {
    // The particle count is checked too, so icons left over after isPlaying has cleared stay
    // visible.
    for (const CoinParticleController* e : emitters)
        if (e && (e->isPlaying || (e->particleSystem && e->particleSystem->particleCount() > 0))) return true;
    return false;
}

void CurrencyParticleView::Awake() {
    Show(false);
}

void CurrencyParticleView::Show(bool on) {
    if (particleCamera && particleCamera->enabled() != on) particleCamera->SetEnabled(on);
    if (screenImage && screenImage->enabled() != on) screenImage->SetEnabled(on);
}

void CurrencyParticleView::LateUpdate() {
    const bool flying = Flying();
    Show(flying);
    if (!flying || !particleCamera || !screenImage) return;
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    if (w <= 0 || h <= 0) return;
    // A new texture is made just for the first use or a changed size, and both the camera and the
    // image must then be pointed at it.
    if (!texture_ || texture_->width() != w || texture_->height() != h) {
        texture_ = std::make_shared<Engine::RenderTexture>(w, h, 0, Engine::RenderTextureFormat::ARGB32,
                                                           "CurrencyParticles");
        particleCamera->targetTexture = texture_;
        screenImage->texture = std::make_shared<Engine::UITexture>(Engine::UITexture::Of(texture_));
    }
    // Screen pixels: the view's lower left corner at (0, 0), looking along +z at the canvas.
    particleCamera->orthographic = true;
    // The orthographic size is half the view's height: a 1920 × 1080 screen gives 540, with the
    // camera centred at (960, 540).
    particleCamera->orthographicSize = static_cast<float>(h) * 0.5f;
    particleCamera->transform()->SetPositionAndRotation(
        {static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, -1000.0f},
        Engine::Quaternion::identity());
}
