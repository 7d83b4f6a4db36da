#pragma once
// The remote economy sheet of the card-pack contents (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class RemoteCardPackContents : public Engine::AssetOf<RemoteCardPackContents> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
