#pragma once
// The names and avatars handed to bot drivers (designer data asset). Names are drawn in a shuffled
// order without repetition until every name has been used; a bot keeps the avatar it is given for
// the rest of the process.
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "profile/definitions/AvatarId.h"

namespace Pellucor::Quarnvane {

class BotUsernameList : public Engine::AssetOf<BotUsernameList> {
public:
    struct BotProfile {
        std::string name;
        AvatarId avatar = AvatarId::Invalid;  // Invalid when the bot has none of its own
        bool hasPremiumAvatar = false;

        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("avatar", avatar);
            v("hasPremiumAvatar", hasPremiumAvatar);
        }
    };

    std::vector<BotProfile> botProfiles;
    // Run-time state, not designer data: a permutation of the profile indices and the position of
    // the next one to hand out.
    std::vector<int> shuffleList;
    int iNextName = 0;

    // A new random order (Fisher-Yates) from the start.
    void ShuffleNames();
    // The next profile of the shuffled order, given an avatar when it needs one. With no profiles,
    // an empty profile with an error line.
    BotProfile GetRandomBot(bool hasPremiumAvatar);
    // The `count` profiles that follow, without taking them.
    std::vector<BotProfile> GetNextBots(int count);

    // The stable string hash that picks a bot's avatar.
    static unsigned NameHash(const std::string& name);

    template <class V>
    void Fields(V& v) {
        v("botProfiles", botProfiles);
    }

private:
    bool NeedsShuffle() const;
};

}  // namespace Pellucor::Quarnvane
