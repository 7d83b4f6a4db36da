#pragma once
// A car-part definition (designer data asset).
// Minimal for now: only the part's own name, its identity within its type. It hides the asset's
// object name on purpose; reach that one through Engine::Object when needed.
#include <string>

#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class CarPart : public Engine::AssetOf<CarPart> {
public:
    std::string name;

    template <class V>
    void Fields(V& v) {
        v("name", name);
    }
};

}  // namespace Pellucor::Quarnvane
