#pragma once
// The on-screen joystick's settings (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class JoystickConfiguration : public Engine::AssetOf<JoystickConfiguration> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
