#pragma once
// The car's haptic feedback settings (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class HapticFeedbackSettings : public Engine::AssetOf<HapticFeedbackSettings> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
