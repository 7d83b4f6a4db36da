#pragma once
// A card-pack definition (designer data asset).
// Minimal for now: only the pack id, which the card-pack channels write into their breadcrumbs.
#include "engine/assets/Asset.h"
#include "profile/GameEnums.h"

namespace Pellucor::Quarnvane {

class CardPack : public Engine::AssetOf<CardPack> {
public:
    CardPackId packId = CardPackId::Undefined;

    template <class V>
    void Fields(V& v) {
        v("packId", packId);
    }
};

}  // namespace Pellucor::Quarnvane
