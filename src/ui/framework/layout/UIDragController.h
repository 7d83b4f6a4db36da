#pragma once
// Turns drags on the garage background into the garage car's rotation control: x and y carry this
// frame's movement in pixels, z is 1 while the control is active. With keepVelocityOnRelease the
// car coasts after the release, the velocity decaying toward 0.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventInterfaces.h"

namespace Pellucor::Quarnvane {
class VectorVariable;
}

namespace Pellucor::Quarnvane::UI {

class UIDragController : public Engine::Behaviour,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler {
public:
    bool keepVelocityOnRelease = false;
    Engine::Vector2 velocityDamping{10, 5};  // units per second
    Engine::Vector2 maxVelocity{12, 1};
    // The control written; the hub's garage rotation control when unset.
    VectorVariable* control = nullptr;

    bool disableInput() const { return inputIsDisabled_; }
    // Disabling ends a drag in progress and stops the car; enabling does not start one.
    void setDisableInput(bool value);
    bool isDown() const { return isDown_; }
    Engine::Vector2 velocity() const { return velocity_; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void Update() override;
    // The movement is read during the frame's updates; afterwards it is cleared.
    void LateUpdate() override;

private:
    void Set(Engine::Vector3 value);

    bool inputIsDisabled_ = false;
    bool isDown_ = false;
    Engine::Vector2 velocity_;
};

}  // namespace Pellucor::Quarnvane::UI
