#pragma once
// Developer component that fetches a published spreadsheet tab as CSV text and picks one column
// out of it. Nothing in the shipped game calls it; the addresses are developer configuration
// (empty until a developer tool sets them).
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/io/HttpRequest.h"

namespace Pellucor::Quarnvane::Utils {

class CSVDownloader : public Engine::Behaviour {
public:
    // CSV export addresses of the live economy sheet tabs.
    static inline std::string raceRewardsUrl;
    static inline std::string carPartsCostsUrl;
    static inline std::string cardGainMultipliersUrl;
    static inline std::string goldGainMultipliersAndCardRarityChanceUrl;
    static inline std::string fuelDataUrl;
    static inline std::string packRollsAndGoldUrl;
    static inline std::string storeUrl;
    static inline std::string progressionUrl;
    static inline std::string storeOffersUrl;
    static inline std::string timeReductionGemCostUrl;
    static inline std::string levelUpCardPackRewards;
    static inline std::string carPartsEnginesUrl;
    static inline std::string carPartsBodiesUrl;
    static inline std::string carPartsWheelsUrl;
    static inline std::string carPartsPaintsUrl;
    static inline std::string carPartsGlassesUrl;
    static inline std::string carPartsSponsorsUrl;
    static inline std::string FuelsUrl;
    // The same for the first ten tables in the test spreadsheet.
    static inline std::string test_raceRewardsUrl;
    static inline std::string test_carPartsCostsUrl;
    static inline std::string test_cardGainMultipliersUrl;
    static inline std::string test_goldGainMultipliersAndCardRarityChanceUrl;
    static inline std::string test_fuelDataUrl;
    static inline std::string test_packRollsAndGoldUrl;
    static inline std::string test_storeUrl;
    static inline std::string test_progressionUrl;
    static inline std::string test_storeOffersUrl;
    static inline std::string test_timeReductionGemCostUrl;

    using OnComplete = std::function<void(bool success, const std::string& text)>;

    // A routine for the caller to run on a component: GETs the address across frames and calls
    // onComplete(true, body) on success, or logs the request's error as an engine error and calls
    // onComplete(false, error). Stopping the routine cancels the request without a callback.
    static Engine::Routine GetDataFromSpreadSheet(
        std::string address, OnComplete onComplete,
        std::chrono::milliseconds timeout = Engine::HttpRequest::kDefaultTimeout);

    // rowsToRead texts from the column whose header cell contains identifierHeader (any letter
    // case), shifted by indexOffsetFromHeader. Lines below the header fill the slots in order;
    // lines without that cell are passed over; unfilled slots stay empty.
    static std::vector<std::string> GetColumnData(std::string_view csvData, std::string_view identifierHeader,
                                                  int rowsToRead, int indexOffsetFromHeader = 0);

    // Kept for the developer menu; they do nothing in this build.
    void DownloadAndRefreshAllEconomySettingsIngame() {}
    void DownloadAndApplyTestSheetData() {}

private:
    Engine::RoutineHandle runningDownload;  // nothing sets it in this build
};

}  // namespace Pellucor::Quarnvane::Utils
