#pragma once
// The face of a racer, the local player's or a bot's: a name and an avatar.
#include <string>

#include "profile/definitions/AvatarId.h"

namespace Pellucor::Quarnvane {

struct PublicProfile {
    std::string playerName;
    AvatarId avatar = AvatarId::Invalid;
    bool isLocalPlayer = false;

    // The local player's face: the backend session's player name, or `youText` (the localized
    // YOU entry) while the session has none, with the equipped avatar.
    static PublicProfile localPlayer(const std::string& backendPlayerName, AvatarId equippedAvatar,
                                     const std::string& youText) {
        return {backendPlayerName.empty() ? youText : backendPlayerName, equippedAvatar, true};
    }
    // A bot's face from the hub's bot list; a premium avatar with that probability.
    static PublicProfile CreateRandom(float premiumAvatarProbability);

    template <class V>
    void Fields(V& v) {
        v("playerName", playerName);
        v("avatar", avatar);
        v("isLocalPlayer", isLocalPlayer);
    }
};

}  // namespace Pellucor::Quarnvane
