/*
 * Counts the rewarded adverts watched against a remotely configured limit and, once one is
 * watched, runs a deadline after which the count goes down. Watching sets the deadline; the two
 * time-left calls apply an expired one, so reading the time can change both the counter and the
 * deadline.
 */
#include "engine/core/Time.h"
#include "remoteconfig/RemoteConfig.h"
#include "services/AdUnits.h"
#include "vendors/AdManager.h"

namespace Pellucor::Quarnvane::Ads {
namespace {

using Pool = RewardedManager::RewardedAdPool;
using Config = Analytics::RemoteConfig::Ads;

bool IsUnset(Engine::DateTime time) {
    return time.Ticks() == Engine::DateTime::MinValue().Ticks();
}

Engine::TimeSpan Period() {
    return Engine::TimeSpan::FromHours(Config::hoursBeforeReset()) +
           Engine::TimeSpan::FromMinutes(Config::minutesBeforeReset());
}

Engine::TimeSpan TimeLeft(Engine::DateTime now) {
    // An unset deadline gives the lowest time span, so a caller comparing with zero treats it as
    // expired.
    return IsUnset(Pool::_resetTime) ? Engine::TimeSpan::MinValue() : Pool::_resetTime - now;
}

}  // namespace

int Pool::rewardedCounter() {
    if (_rewardedCounter < 0) _rewardedCounter = 0;
    return _rewardedCounter;
}

int Pool::numRewardedAdsLeft() {
    return Config::maxRewardedAmount() - rewardedCounter();
}

bool Pool::isAllowedToWatchAd() {
    return rewardedCounter() < Config::maxRewardedAmount();
}

bool Pool::canWatchRewardedAd() {
    AdManagerService* ads = AdManagerService::Current();
    return isAllowedToWatchAd() && ads && ads->IsRewardedAvailable();
}

void Pool::ConsumeAd() {
    if (rewardedCounter() < std::numeric_limits<int>::max()) ++_rewardedCounter;
    // Only the first advert of a period starts the deadline; later ones do not push it back.
    if (IsUnset(_resetTime))
        _resetTime = Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros()) + Period();
}

Engine::TimeSpan Pool::GetRewardedResetTimeLeft(Engine::DateTime now) {
    if (TimeLeft(now) <= Engine::TimeSpan()) {
        _rewardedCounter = 0;
        _resetTime = Engine::DateTime::MinValue();
    }
    return TimeLeft(now);
}

Engine::TimeSpan Pool::GetResetTimeLeft(Engine::DateTime now) {
    if (TimeLeft(now) <= Engine::TimeSpan()) {
        const Engine::TimeSpan period = Period();
        // Expiry gives back two adverts: a count of 5 becomes 3 under a new deadline, while 2 or
        // fewer clears both. A zero period must not enter here, as it is the divisor below.
        if (rewardedCounter() > 2 && period > Engine::TimeSpan()) {
            _rewardedCounter -= 2;
            const std::int64_t remainder = _resetTime.Ticks() % period.Ticks();
            _resetTime = now - Engine::TimeSpan(remainder) + period;
        } else {
            _rewardedCounter = 0;
            _resetTime = Engine::DateTime::MinValue();
        }
    }
    return TimeLeft(now);
}

void Pool::Reset() {
    _rewardedCounter = 0;
    _resetTime = Engine::DateTime::MinValue();
}

}  // namespace Pellucor::Quarnvane::Ads
