/*
 * Moves a table from its authored values to a newer sheet in two steps, so that parsing and
 * applying can happen at different times. DownloadCSV reads the remote pointer, fetches the sheet,
 * and lets the derived table's ParseCSV turn it into pendingData. ActivatePendingData later hands
 * that data to ApplyData, provided the pointer still names its version. The two steps share
 * pendingData, the current version fields and the time of the last validation failure, which
 * needsDownload weighs before another attempt. The SheetCheck functions serve the parsers: each
 * logs the offending cell and reports failure through its return value.
 */
#include "online/AbstractRemoteEconomyObject.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "engine/io/HttpRequest.h"
#include "engine/time/DateTime.h"
#include "hub/AssetRegistry.h"
#include "hub/DV.h"
#include "online/RemoteEconomyManager.h"
#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane {

namespace {

std::string ToLower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Pointer {
    std::optional<std::string> versionId;
    std::optional<std::string> csvUrl;
};

// Reads the configuration on each call and caches nothing, so two calls can differ if the
// configuration changes between them.
Pointer ReadPointer(const std::string& key) {
    RemoteConfig::Economy::RemoteEconomyInfo info = RemoteConfig::Economy::GetRemoteEconomyInfo(key);
    return Pointer{info.versionId, info.csvUrl};
}

Engine::DateTime UtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

// Empty, or only blanks and the carriage return a line saved with CRLF leaves in its last cell.
bool IsBlankCell(const std::string& cell) {
    // An empty cell counts as blank too, since all_of is true for an empty range.
    return std::all_of(cell.begin(), cell.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// Written out because the unique_ptr in pendingData cannot be copied. A new persistent field has
// to be added here, in operator= and in Fields, or copies silently lose it.
AbstractRemoteEconomyObject::AbstractRemoteEconomyObject(const AbstractRemoteEconomyObject& other)
    : Engine::Asset(other),
      baseKey(other.baseKey),
      remoteConfigKey(other.remoteConfigKey),
      currentVersionId(other.currentVersionId),
      currentSheetUrl(other.currentSheetUrl),
      lastFailedDownloadAttempt(other.lastFailedDownloadAttempt) {}

AbstractRemoteEconomyObject& AbstractRemoteEconomyObject::operator=(
    const AbstractRemoteEconomyObject& other) {
    // Without this check, assigning an object to itself would reach the reset below and lose its
    // pending data.
    if (this == &other) return *this;
    Engine::Asset::operator=(other);
    baseKey = other.baseKey;
    remoteConfigKey = other.remoteConfigKey;
    currentVersionId = other.currentVersionId;
    currentSheetUrl = other.currentSheetUrl;
    lastFailedDownloadAttempt = other.lastFailedDownloadAttempt;
    // Data parsed for the old key and version must not be activated over the newly assigned
    // values.
    pendingData.reset();
    return *this;
}

std::optional<std::string> AbstractRemoteEconomyObject::remoteVersionId() const {
    return ReadPointer(remoteConfigKey).versionId;
}

std::optional<std::string> AbstractRemoteEconomyObject::remoteSheetUrl() const {
    return ReadPointer(remoteConfigKey).csvUrl;
}

std::string AbstractRemoteEconomyObject::pendingVersionId() const {
    return pendingData ? pendingData->versionId : std::string();
}

double AbstractRemoteEconomyObject::hoursSinceLastFailedDownloadAttempt() const {
    return (UtcNow() - lastFailedDownloadAttempt.dateTime).TotalHours();
}

// For example, baseKey "Gears" with version "V12" gives "gears_v12.csv".
std::string AbstractRemoteEconomyObject::csvFileName() const {
    return ToLower(baseKey) + "_" + ToLower(currentVersionId) + ".csv";
}

// Goes by the version id, so pending data carrying an empty id does not count as waiting.
bool AbstractRemoteEconomyObject::needsActivation() const {
    return !pendingVersionId().empty();
}

bool AbstractRemoteEconomyObject::needsDownload() const {
    std::optional<std::string> version = remoteVersionId();
    if (!version || version->empty()) return false;
    if (*version == currentVersionId) return false;
    if (*version == pendingVersionId()) return false;
    // The comparison is strict: a sheet that failed 60 minutes ago still waits, one that failed 61
    // minutes ago may be tried again.
    return hoursSinceLastFailedDownloadAttempt() > 1.0;
}

// The routine uses members after its wait, so this object must outlive it. Only a sheet rejected
// by validation starts the hour's pause; a missing address, a refused address or a transport error
// leaves lastFailedDownloadAttempt alone.
Engine::Routine AbstractRemoteEconomyObject::DownloadCSV() {
    std::optional<std::string> url = remoteSheetUrl();
    if (!url || url->empty()) {
        Log::RemoteEconomy("No URL set for " + baseKey + ". Skipping download.");
        co_return;
    }
    Log::RemoteEconomy("Downloading " + baseKey + " version " + remoteVersionId().value_or("") + "...");

    Pointer pointer = ReadPointer(remoteConfigKey);
    std::string address = pointer.csvUrl.value_or("");
    std::string requestedVersion = pointer.versionId.value_or("");
    if (!RemoteEconomyManager::IsSheetAddressAllowed(address)) {
        // Refused like an unreachable server: nothing changes, the next pass asks again.
        Log::Error("Refused to download csv for " + baseKey + " version " + requestedVersion + " from " +
                   address + ": only https addresses on an allowed host are fetched");
        co_return;
    }

    std::unique_ptr<Engine::HttpRequest> request = Engine::HttpRequest::Get(address);
    // The wait condition captures this raw pointer, which stays valid because request lives in the
    // routine's frame until the reset at the end.
    Engine::HttpRequest* pending = request.get();
    // The address was checked above; a redirect could lead anywhere else, so none is followed.
    pending->SetFollowRedirects(false);
    pending->Send();
    co_await Engine::Wait::Until([pending] { return pending->IsDone(); });

    Engine::HttpResult result = pending->Result();
    // A successful response with an empty body skips the parser and ends in the last branch,
    // logged as a download error rather than a validation failure.
    if (result == Engine::HttpResult::Success && !pending->Text().empty()) {
        std::unique_ptr<AbstractPendingData> data;
        bool accepted = false;
        // A parser may throw as well as return false; both count as a rejected sheet, and so does
        // returning true without setting data.
        try {
            accepted = ParseCSV(pending->Text(), data) && data != nullptr;
        } catch (const std::exception& e) {
            Log::Error("Parsing " + baseKey + " failed: " + e.what());
            accepted = false;
        }
        Pointer now = ReadPointer(remoteConfigKey);
        if (accepted) {
            // Success clears the pause, so the next version can be fetched without waiting out an
            // earlier failure.
            lastFailedDownloadAttempt = Utils::SerializedDateTime(Engine::DateTime::MinValue());
            data->versionId = now.versionId.value_or("");
            data->sheetUrl = now.csvUrl.value_or("");
            pendingData = std::move(data);
            Log::RemoteEconomy("Downloaded " + baseKey + " version " + pendingData->versionId);
        } else {
            lastFailedDownloadAttempt = Utils::SerializedDateTime(UtcNow());
            // A rejected sheet also discards pending data left from an earlier download.
            pendingData.reset();
            Log::Error("Validation of " + baseKey + " version " + now.versionId.value_or("") + " failed!");
        }
    } else if (result == Engine::HttpResult::ConnectionError) {
        // Offline or unreachable: silently retried at the next fetch pass.
    } else {
        Log::Error("Something went wrong when downloading csv for " + baseKey + " version " +
                   requestedVersion + " from " + address);
    }
    request.reset();
}

Engine::Routine AbstractRemoteEconomyObject::Fetch(FetchCompleted onComplete) {
    co_await DownloadCSV();
    // Runs whatever the outcome, early returns included, so the callback has to inspect the object
    // to learn whether anything is pending.
    if (onComplete) onComplete(this);
}

void AbstractRemoteEconomyObject::ActivatePendingData() {
    if (!pendingData) return;
    std::optional<std::string> version = remoteVersionId();
    if (version && pendingData->versionId == *version) {
        // Ownership moves to a local first, so pendingData is already null while ApplyData runs
        // and the data is freed at the end of this block.
        std::unique_ptr<AbstractPendingData> data = std::move(pendingData);
        ApplyData(data.get());
        // Set after ApplyData, so an exception there leaves the old version id in place.
        currentVersionId = data->versionId;
        currentSheetUrl = data->sheetUrl;
        Log::RemoteEconomy(baseKey + " version " + data->versionId + " is activated!");
    } else {
        Log::RemoteEconomy(baseKey +
                           " version was not activated activated because it was the wrong version.");
        // If version 7 is pending while the pointer names 8, or names none, the data is dropped;
        // needsDownload can then ask for 8.
        pendingData.reset();
    }
}

// Takes the same parser path as DownloadCSV but leaves pendingData and the failure time untouched.
// On failure the asset keeps its values, because ApplyData is reached only with accepted data.
bool AbstractRemoteEconomyObject::ParseAndApply(const std::string& csv) {
    std::unique_ptr<AbstractPendingData> data;
    bool accepted = false;
    try {
        accepted = ParseCSV(csv, data) && data != nullptr;
    } catch (const std::exception& e) {
        Log::Error("Parsing " + baseKey + " failed: " + e.what());
    }
    if (!accepted) {
        Log::Error("Validation of " + baseKey + " failed!");
        return false;
    }
    ApplyData(data.get());
    return true;
}

AssetRegistry* AbstractRemoteEconomyObject::GetAssetRegistry() {
    // The hub's registry: the one set on it, else the store's asset of the registry's name.
    if (!DV::hasInstance()) return nullptr;
    DV* hub = DV::Instance();
    if (!hub) return nullptr;
    // The found registry is stored on the hub, so later calls return it without another lookup; a
    // failed lookup is repeated on the next call.
    if (!hub->scriptableObjects)
        hub->scriptableObjects = Engine::AssetStore::Current().Find<AssetRegistry>(DV::kRegistryAssetName);
    return hub->scriptableObjects;
}

Utils::CSVReader AbstractRemoteEconomyObject::OpenSheet(const std::string& csv, int skipLines) {
    try {
        // Only out_of_range is handled here; other exceptions pass to the caller, and DownloadCSV
        // and ParseAndApply catch those raised inside ParseCSV.
        return Utils::CSVReader::Open(csv, skipLines);
    } catch (const std::out_of_range&) {
        return Utils::CSVReader::Open("", 1);
    }
}

std::string AbstractRemoteEconomyObject::SheetCheck::Cell(int row, int column) const {
    // Columns are lettered A..Z, AA..AZ, ... as in a spreadsheet.
    std::string letters;
    // Base 26 without a zero digit, hence the n - 1 in both places. Column 25 gives Z; column 27
    // starts at n = 28, yields B, then n = 1 yields A, making "AB". Negative columns are shown as
    // A.
    for (int n = std::max(0, column) + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return "row " + std::to_string(SheetRow(row)) + ", column " + letters;
}

bool AbstractRemoteEconomyObject::SheetCheck::AtLeast(long long value, long long minimum, int row, int column,
                                                      std::string_view what) const {
    if (value >= minimum) return true;
    const std::string rule = minimum == 0 ? "is negative" : "must be at least " + std::to_string(minimum);
    Fail(std::string(what) + " at " + Cell(row, column) + " " + rule + " (" + std::to_string(value) + ").");
    return false;
}

bool AbstractRemoteEconomyObject::SheetCheck::NotNegativeFloat(double value, int row, int column,
                                                               std::string_view what) const {
    // NaN fails this comparison too and is therefore refused.
    if (value >= 0.0) return true;
    Fail(std::string(what) + " at " + Cell(row, column) + " is negative (" + Format("{0}", value) + ").");
    return false;
}

bool AbstractRemoteEconomyObject::SheetCheck::Complete(int found, int needed, std::string_view what,
                                                       int rowsRead) const {
    if (found >= needed) return true;
    // rowsRead + headerLines is the sheet number of the last row read: 4 rows under 1 header line
    // end at row 5.
    Fail("The sheet ends at row " + std::to_string(rowsRead + headerLines) + " with " +
         std::to_string(found) + " of the " + std::to_string(needed) + " " + std::string(what) + ".");
    return false;
}

// With first 2 and end 5, columns C to E must hold whole numbers of 0 or more, and everything from
// F on must be blank. The row must exist in the reader's table, as it is indexed without a check.
std::optional<std::vector<int>> AbstractRemoteEconomyObject::SheetCheck::Counts(
    const Utils::CSVReader& reader, int row, int first, int end, std::string_view what) const {
    std::vector<int> values;
    for (int column = first; column < end; ++column) {
        const std::string cell = reader.GetString(row, column);
        std::optional<int> value = Utils::CSVReader::ParseInt(cell);
        if (!value) {
            Fail(std::string(what) + " at " + Cell(row, column) + " is not a whole number ('" + cell + "').");
            return std::nullopt;
        }
        if (!NotNegative(*value, row, column, what)) return std::nullopt;
        values.push_back(*value);
    }
    // Uses this row's own length, since rows may be wider than the header.
    const int cells = static_cast<int>(reader.table[static_cast<std::size_t>(row)].size());
    for (int column = end; column < cells; ++column) {
        if (!IsBlankCell(reader.GetString(row, column))) {
            Fail("The value at " + Cell(row, column) + " is beyond the header's last column.");
            return std::nullopt;
        }
    }
    return values;
}

// Only logs; stopping the parse is up to the caller, through the false or empty result.
void AbstractRemoteEconomyObject::SheetCheck::Fail(const std::string& message) const {
    Log::Error("Invalid " + table + " data: " + message);
}

int AbstractRemoteEconomyObject::HeaderWidth(const std::string& csv) {
    Utils::CSVReader reader = OpenSheet(csv, 0);
    if (reader.table.empty()) return 0;
    // Refers into reader's table, so reader has to stay alive while header is used.
    const std::vector<std::string>& header = reader.table.front();
    // Only trailing blanks are trimmed: cells "Id", "", "Cost", "" give 3, as the gap in the
    // middle still counts.
    int width = static_cast<int>(header.size());
    // A carriage return ends the last cell of a line saved with CRLF.
    while (width > 0 && IsBlankCell(header[static_cast<std::size_t>(width - 1)])) --width;
    return width;
}

// Defined here, where the log is included, so the PendingAs template in the header needs only the
// declaration.
void AbstractRemoteEconomyObject::LogForeignPendingData() const {
    Log::Error(baseKey + ": pending data of another table was not applied.");
}

}  // namespace Pellucor::Quarnvane
