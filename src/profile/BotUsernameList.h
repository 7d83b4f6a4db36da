#pragma once
// The names and public profiles handed to bot drivers (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class BotUsernameList : public Engine::AssetOf<BotUsernameList> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
