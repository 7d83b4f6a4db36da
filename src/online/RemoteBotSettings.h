#pragma once
// The remote economy sheet of the bot settings (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteBotSettings : public Engine::AssetOf<RemoteBotSettings> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
