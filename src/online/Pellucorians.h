#pragma once
// The staff account names offered by the staff login (designer data asset).
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class Pellucorians : public Engine::AssetOf<Pellucorians> {
public:
    std::vector<std::string> names;

    template <class V>
    void Fields(V& v) {
        v("names", names);
    }
};

}  // namespace Pellucor::Quarnvane
