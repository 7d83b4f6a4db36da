#pragma once
// One track of the track list (a serialisable entry, not an asset of its own).
// Minimal for now: only the scene name, the track's identity.
#include <string>

namespace Pellucor::Quarnvane {

class TrackInfo {
public:
    std::string sceneName;

    template <class V>
    void Fields(V& v) {
        v("sceneName", sceneName);
    }
};

}  // namespace Pellucor::Quarnvane
