/*
 * Combines a finished race's statistics and rewards into one event, raises it on the send channel
 * and then reports the position to the attribution funnel.
 */
#include "vendors/AnalyticsRace.h"

#include <cstdint>
#include <vector>

#include "hub/assets/Events/Analytics.h"
#include "race/flow/RaceProgress.h"
#include "race/flow/RaceStatistics.h"
#include "services/SendAnalyticsEventChannel.h"
#include "vendors/Attribution.h"

namespace Pellucor::Quarnvane::Analytics {

void AnalyticsRace::RaceFinished(const RaceStatistics& raceStatistics, const RaceProgress& raceProgress,
                                 int awardedTrophies, int awardedPodiumPoints) {
    std::vector<AnalyticsParameter> parameters = raceStatistics.GetRaceAnalyticsParams();
    // The casts pick double and 64-bit whole numbers, two of the kinds that ConvertParameters
    // keeps.
    parameters.emplace_back("time", static_cast<double>(raceProgress.totalTime()));
    parameters.emplace_back("position", static_cast<std::int64_t>(raceProgress.racePosition));
    parameters.emplace_back("trophies", static_cast<std::int64_t>(awardedTrophies));
    parameters.emplace_back("podium_pack_points", static_cast<std::int64_t>(awardedPodiumPoints));
    // Without a channel the analytics event is lost, but the attribution call below still runs.
    if (SendAnalyticsEventChannel* channel = DVAssets::SendAnalyticsEventChannel())
        channel->OnEventRaised.Invoke(Analytics::Event::race_finnished, parameters);
    Attribution::FinishRace(raceProgress.racePosition);
}

}  // namespace Pellucor::Quarnvane::Analytics
