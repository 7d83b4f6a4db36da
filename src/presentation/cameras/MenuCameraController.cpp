/*
 * Switches scene fog off around the drawing of one camera and puts it back afterwards. Awake
 * installs a begin and an end hook that share defaultFogState_, then announces the camera;
 * OnDestroy removes the hooks.
 */
#include "presentation/cameras/MenuCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/MenuCameraLoadedEvent.h"

namespace Pellucor::Quarnvane {

void MenuCameraController::Awake() {
    menuCamera_ = GetComponent<Engine::Camera>();
    defaultFogState_ = Engine::RenderSettings::Get().fog;
    if (Engine::RenderSystem* render = Engine::RenderSystem::Find()) {
        begin_ = render->beginCameraRendering.Add([this](Engine::Camera& camera) {
            // The hook runs for other cameras too, and their fog must stay as it is.
            if (&camera != menuCamera_.get()) return;
            defaultFogState_ = Engine::RenderSettings::Get().fog;
            // Can only turn fog off: a scene without fog stays without it.
            Engine::RenderSettings::Get().fog = defaultFogState_ && !disableFog;
        });
        end_ = render->endCameraRendering.Add([this](Engine::Camera& camera) {
            if (&camera == menuCamera_.get()) Engine::RenderSettings::Get().fog = defaultFogState_;
        });
    }
    if (Engine::Runtime* runtime = Engine::Runtime::Current())
        runtime->scenes().activeSceneChanged.push_back(
            [this, alive = std::weak_ptr<bool>(alive_)](Engine::Scene*, Engine::Scene*) {
                // Checked before the member is touched, because this handler can outlive the
                // object.
                if (!alive.expired()) defaultFogState_ = Engine::RenderSettings::Get().fog;
            });
    if (auto* channel = DVAssets::MenuCameraLoadedEvent()) channel->RaiseEvent(menuCamera_.get());
}

void MenuCameraController::OnDestroy() {
    if (Engine::RenderSystem* render = Engine::RenderSystem::Find()) {
        render->beginCameraRendering.Remove(begin_);
        render->endCameraRendering.Remove(end_);
    }
    // Drops the only owning pointer, which expires the handler's weak one.
    alive_.reset();
}

}  // namespace Pellucor::Quarnvane
