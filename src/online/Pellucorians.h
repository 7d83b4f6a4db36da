#pragma once
// The staff account names offered by the staff login (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class Pellucorians : public Engine::AssetOf<Pellucorians> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
