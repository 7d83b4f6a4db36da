/*
 * Turns a show request into a live popup and takes it down again. OnShowPopup looks up a template,
 * builds the popup, hands it a completion chain and lists it in activePopups_; when the popup
 * completes, that chain calls OnPopupWasClosed, which unlists and destroys it. A popup stays
 * listed until it completes, so one still playing its disappear animation counts as active.
 */
#include "ui/framework/PopupManager.h"

#include <algorithm>
#include <typeindex>

#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "hub/assets/Events/UI.h"

namespace Pellucor::Quarnvane::UI::Popups {

namespace {
bool IsOfType(const Popup* popup, const PopupType& type) {
    // typeid of the dereferenced pointer gives the dynamic class and throws on a null pointer, so
    // the null test must come first.
    return popup && std::type_index(typeid(*popup)) == type.type;
}
}  // namespace

void PopupManager::Awake() {
    if (auto* channel = DVAssets::ShowPopupEventChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &PopupManager::OnShowPopup);
}

void PopupManager::OnDestroy() {
    subscriptions_.Clear();
}

bool PopupManager::IsPopupActive(const PopupType& type) const {
    return GetPopupOfType(type) != nullptr;
}

Popup* PopupManager::GetPopupOfType(const PopupType& type) const {
    for (Popup* popup : activePopups_)
        if (IsOfType(popup, type)) return popup;
    return nullptr;
}

void PopupManager::OnShowPopup(const PopupType& type, const ShowPopupEventChannel::PopupInit& onInit,
                               const ShowPopupEventChannel::PopupComplete& onComplete,
                               ShowPopupEventChannel::Behaviour settings) {
    const auto [layer, allowMultiple] = settings;
    if (!allowMultiple && IsPopupActive(type)) {
        // The new request is spent on closing the open popup; its own onInit and onComplete are
        // not called.
        if (Popup* open = GetPopupOfType(type)) open->ForceClosePopup();
        return;
    }
    const PopupTemplate* found = nullptr;
    // An entry without a builder is passed over, so it cannot displace an earlier usable one.
    for (const PopupTemplate& entry : popupTemplates)
        if (entry.type == type && entry.create) found = &entry;
    const auto layerIndex = static_cast<std::size_t>(layer);
    if (!found) {
        Log::Warning("Failed to show popup with type: {0}", type.name);
        // The caller still gets an answer, cancelled and with a null popup, so it is not left
        // waiting.
        if (onComplete) {
            Popup::ResultData cancelled;
            cancelled.wasCancelled = true;
            onComplete(cancelled);
        }
        return;
    }
    Engine::Transform* parent = layerIndex < layers.size() ? layers[layerIndex] : nullptr;
    Popup* popup = found->create(parent);
    if (!popup) {
        Log::Warning("The template of popup type {0} made no popup", type.name);
        if (onComplete) {
            Popup::ResultData cancelled;
            cancelled.wasCancelled = true;
            onComplete(cancelled);
        }
        return;
    }
    Engine::Transform* t = popup->transform();
    t->SetPosition(t->position() + Engine::Vector3(0, 0, -1));
    Popup::Completion chain = [this, onComplete](const Popup::ResultData& result) {
        // The caller's callback runs first, while the popup still exists and is listed;
        // OnPopupWasClosed then destroys it.
        if (onComplete) onComplete(result);
        OnPopupWasClosed(result);
    };
    popup->InitPopup(std::move(chain));
    // Listed before onInit, so a popup that closes inside onInit is found by OnPopupWasClosed.
    activePopups_.push_back(popup);
    if (onInit) onInit(*popup);
}

void PopupManager::OnPopupWasClosed(const Popup::ResultData& result) {
    Popup* popup = result.popup;
    if (!popup) return;
    auto it = std::find(activePopups_.begin(), activePopups_.end(), popup);
    if (it == activePopups_.end()) {
        Log::Warning(
            "trying to close a popup that wasn't in the popup system, something might be broken. Popup name: "
            "{0}",
            popup->gameObject()->name);
        return;
    }
    // Unlisted before the closed event, so its listeners no longer see this popup as active.
    activePopups_.erase(it);
    Log::CrashReport(Format("OnPopupWasClosed: {0} wasCancelled: {1}", popup->gameObject()->name,
                            result.wasCancelled ? "True" : "False"));
    Engine::Destroy(popup->gameObject());
    if (auto* closed = DVAssets::PopupClosedChannel()) closed->RaiseEvent();
}

}  // namespace Pellucor::Quarnvane::UI::Popups
