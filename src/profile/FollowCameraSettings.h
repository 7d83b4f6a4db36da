#pragma once
// The chase camera's settings (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class FollowCameraSettings : public Engine::AssetOf<FollowCameraSettings> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
