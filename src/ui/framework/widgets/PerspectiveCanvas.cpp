/*
 * Switches the menu's perspective objects on and off in answer to event channels. Both components
 * subscribe in Awake, start with their object off, and work out the active state afresh from each
 * screen event, so no earlier state matters. The subscriptions last until OnDestroy, which is how
 * a hidden object can be shown again.
 */
#include "ui/framework/widgets/PerspectiveCanvas.h"

#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane::UI {

void PerspectiveCanvas::Awake() {
    if (auto* channel = DVAssets::MenuScreenVisibilityChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &PerspectiveCanvas::OnScreenChanged);
    if (auto* channel = DVAssets::TrackLoadedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &PerspectiveCanvas::OnTrackLoaded);
    gameObject()->SetActive(false);
}

void PerspectiveCanvas::OnScreenChanged(MenuScreen screen) {
    gameObject()->SetActive(screen == MenuScreen::CarSelection || screen == MenuScreen::Garage);
}

void PerspectiveCanvas::OnTrackLoaded() {
    gameObject()->SetActive(false);
}

void PerspectiveUICam::Awake() {
    if (auto* channel = DVAssets::MenuScreenVisibilityChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &PerspectiveUICam::OnScreenChanged);
    if (perspectiveCam) perspectiveCam->gameObject()->SetActive(false);
}

void PerspectiveUICam::OnScreenChanged(MenuScreen screen) {
    // Narrower than the canvas's condition: car selection shows the canvas but switches this
    // camera off.
    if (perspectiveCam) perspectiveCam->gameObject()->SetActive(screen == MenuScreen::Garage);
}

}  // namespace Pellucor::Quarnvane::UI
