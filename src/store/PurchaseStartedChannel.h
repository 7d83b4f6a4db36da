#pragma once
// Channel: a purchase with real money has started.
// Minimal for now: no callback yet; the asset exists so the registry can name it.
#include "core/events/EventChannelBase.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class PurchaseStartedChannel : public Engine::AssetOf<PurchaseStartedChannel, EventChannelBase> {};

}  // namespace Pellucor::Quarnvane
