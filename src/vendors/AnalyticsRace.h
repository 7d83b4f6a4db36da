#pragma once
// The race-finished analytics event, which needs the race's own types.
namespace Pellucor::Quarnvane {
class RaceProgress;
class RaceStatistics;
}  // namespace Pellucor::Quarnvane

namespace Pellucor::Quarnvane::Analytics {

struct AnalyticsRace {
    // race_finnished with the race's statistics, the total time, the final position, the trophies and
    // the podium points; then the first-day funnel of the attribution service.
    static void RaceFinished(const RaceStatistics& raceStatistics, const RaceProgress& raceProgress,
                             int awardedTrophies, int awardedPodiumPoints);
};

}  // namespace Pellucor::Quarnvane::Analytics
