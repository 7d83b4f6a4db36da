/*
 * Builds a bot's public face by drawing one random number, comparing it with the premium
 * probability and asking the bot list for a matching entry; without a list it returns a default
 * profile.
 */
#include "profile/PublicProfile.h"

#include "core/logging/Log.h"
#include "engine/math/Random.h"
#include "hub/assets/Bots.h"
#include "profile/BotUsernameList.h"

namespace Pellucor::Quarnvane {

PublicProfile PublicProfile::CreateRandom(float premiumAvatarProbability) {
    const float r = Engine::Random::value();
    BotUsernameList* bots = DVAssets::BotUsernameList();
    if (!bots) {
        Log::Error("No bot name list for a bot profile");
        return {};
    }
    BotUsernameList::BotProfile bot = bots->GetRandomBot(r < premiumAvatarProbability);
    return {bot.name, bot.avatar, false};
}

}  // namespace Pellucor::Quarnvane
