#pragma once
// The face of a racer, the local player's or a bot's.
// Minimal for now: the name and the local-player flag.
#include <string>

namespace Pellucor::Quarnvane {

struct PublicProfile {
    std::string playerName;
    bool isLocalPlayer = false;

    template <class V>
    void Fields(V& v) {
        v("playerName", playerName);
        v("isLocalPlayer", isLocalPlayer);
    }
};

}  // namespace Pellucor::Quarnvane
