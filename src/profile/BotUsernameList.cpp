/*
 * Deals bot profiles by walking a shuffled list of indices, so botProfiles itself is never
 * reordered. GetRandomBot advances iNextName through that list and fills in missing avatars, while
 * GetNextBots reads ahead from the same position. Both reshuffle when the list no longer fits the
 * profiles or has too few entries left.
 */
#include "profile/BotUsernameList.h"

#include <numeric>
#include <utility>

#include "core/logging/Log.h"
#include "engine/math/Random.h"
#include "hub/assets/Avatars.h"
#include "profile/definitions/Avatars.h"

namespace Pellucor::Quarnvane {

void BotUsernameList::ShuffleNames() {
    shuffleList.resize(botProfiles.size());
    std::iota(shuffleList.begin(), shuffleList.end(), 0);
    // Each slot from the end swaps with a random slot at or below it; j may equal i, which leaves
    // the entry in place.
    for (int i = static_cast<int>(shuffleList.size()) - 1; i >= 1; --i) {
        const int j = Engine::Random::Range(0, i + 1);
        std::swap(shuffleList[static_cast<size_t>(i)], shuffleList[static_cast<size_t>(j)]);
    }
    iNextName = 0;
}

// The size comparison catches profiles added or removed since the last shuffle, which would leave
// indices missing or out of range.
bool BotUsernameList::NeedsShuffle() const {
    return shuffleList.empty() || shuffleList.size() != botProfiles.size() || iNextName < 0 ||
           static_cast<size_t>(iNextName) >= shuffleList.size();
}

unsigned BotUsernameList::NameHash(const std::string& name) {
    // FNV-1a: stable across runs, so a name always picks the same avatar.
    unsigned hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

BotUsernameList::BotProfile BotUsernameList::GetRandomBot(bool hasPremiumAvatar) {
    if (botProfiles.empty()) {
        Log::Error("BotUsernameList has no bot profiles");
        return {};
    }
    if (NeedsShuffle()) ShuffleNames();
    const int k = shuffleList[static_cast<size_t>(iNextName++)];
    if (k < 0 || static_cast<size_t>(k) >= botProfiles.size()) return {};
    // A reference, so the avatar chosen below is stored in botProfiles and found again on the next
    // draw.
    BotProfile& profile = botProfiles[static_cast<size_t>(k)];

    if (hasPremiumAvatar) {
        // A premium request replaces a starter avatar. A later request without premium keeps
        // whatever valid avatar is stored.
        if (!(profile.avatar != AvatarId::Invalid && profile.hasPremiumAvatar)) {
            const std::vector<AvatarId> all = Avatars::GetAllAvatars();
            profile.avatar = all[NameHash(profile.name) % all.size()];
            profile.hasPremiumAvatar = true;
        }
    } else if (profile.avatar == AvatarId::Invalid) {
        const Avatars* avatars = DVAssets::Avatars();
        if (avatars && !avatars->starterAvatars.empty())
            profile.avatar = avatars->starterAvatars[NameHash(profile.name) % avatars->starterAvatars.size()];
        else
            Log::Error("No starter avatars for bot " + profile.name);
    }
    return profile;
}

std::vector<BotUsernameList::BotProfile> BotUsernameList::GetNextBots(int count) {
    if (count <= 0) return {};
    // Reshuffles also when the request would exactly use up the order: with 10 profiles and
    // iNextName 7, a count of 3 reshuffles and 2 does not.
    if (shuffleList.empty() || shuffleList.size() != botProfiles.size() || iNextName < 0 ||
        static_cast<long long>(iNextName) + count >= static_cast<long long>(shuffleList.size()))
        ShuffleNames();
    std::vector<BotProfile> next;
    // A count above the number of profiles returns each profile once: 5 profiles and a count of 8
    // give 5.
    for (int n = 0; n < count && static_cast<size_t>(iNextName + n) < shuffleList.size(); ++n)
        next.push_back(botProfiles[static_cast<size_t>(shuffleList[static_cast<size_t>(iNextName + n)])]);
    return next;
}

}  // namespace Pellucor::Quarnvane
