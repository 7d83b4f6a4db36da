#include "online/AbstractRemoteEconomyObject.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "core/hub/DV.h"
#include "core/logging/Log.h"
#include "core/registry/AssetRegistry.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "engine/io/HttpRequest.h"
#include "engine/time/DateTime.h"
#include "online/RemoteConfig.h"
#include "online/RemoteEconomyManager.h"

namespace Pellucor::Quarnvane {

namespace {

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Pointer {
    std::optional<std::string> versionId;
    std::optional<std::string> csvUrl;
};

Pointer ReadPointer(const std::string& key) {
    RemoteConfig::Economy::RemoteEconomyInfo info = RemoteConfig::Economy::GetRemoteEconomyInfo(key);
    return Pointer{info.versionId, info.csvUrl};
}

Engine::DateTime UtcNow() {
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

}  // namespace

AbstractRemoteEconomyObject::AbstractRemoteEconomyObject(const AbstractRemoteEconomyObject& other)
    : Engine::Asset(other),
      baseKey(other.baseKey),
      remoteConfigKey(other.remoteConfigKey),
      currentVersionId(other.currentVersionId),
      currentSheetUrl(other.currentSheetUrl),
      lastFailedDownloadAttempt(other.lastFailedDownloadAttempt) {}

AbstractRemoteEconomyObject& AbstractRemoteEconomyObject::operator=(
    const AbstractRemoteEconomyObject& other) {
    if (this == &other) return *this;
    Engine::Asset::operator=(other);
    baseKey = other.baseKey;
    remoteConfigKey = other.remoteConfigKey;
    currentVersionId = other.currentVersionId;
    currentSheetUrl = other.currentSheetUrl;
    lastFailedDownloadAttempt = other.lastFailedDownloadAttempt;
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

std::string AbstractRemoteEconomyObject::csvFileName() const {
    return ToLower(baseKey) + "_" + ToLower(currentVersionId) + ".csv";
}

bool AbstractRemoteEconomyObject::needsActivation() const {
    return !pendingVersionId().empty();
}

bool AbstractRemoteEconomyObject::needsDownload() const {
    std::optional<std::string> version = remoteVersionId();
    if (!version || version->empty()) return false;
    if (*version == currentVersionId) return false;
    if (*version == pendingVersionId()) return false;
    return hoursSinceLastFailedDownloadAttempt() > 1.0;
}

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
    Engine::HttpRequest* pending = request.get();
    // The address was checked above; a redirect could lead anywhere else, so none is followed.
    pending->SetFollowRedirects(false);
    pending->Send();
    co_await Engine::Wait::Until([pending] { return pending->IsDone(); });

    Engine::HttpResult result = pending->Result();
    if (result == Engine::HttpResult::Success && !pending->Text().empty()) {
        std::unique_ptr<AbstractPendingData> data;
        bool accepted = false;
        try {
            accepted = ParseCSV(pending->Text(), data) && data != nullptr;
        } catch (const std::exception& e) {
            Log::Error("Parsing " + baseKey + " failed: " + e.what());
            accepted = false;
        }
        Pointer now = ReadPointer(remoteConfigKey);
        if (accepted) {
            lastFailedDownloadAttempt = Utils::SerializedDateTime(Engine::DateTime::MinValue());
            data->versionId = now.versionId.value_or("");
            data->sheetUrl = now.csvUrl.value_or("");
            pendingData = std::move(data);
            Log::RemoteEconomy("Downloaded " + baseKey + " version " + pendingData->versionId);
        } else {
            lastFailedDownloadAttempt = Utils::SerializedDateTime(UtcNow());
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
    if (onComplete) onComplete(this);
}

void AbstractRemoteEconomyObject::ActivatePendingData() {
    if (!pendingData) return;
    std::optional<std::string> version = remoteVersionId();
    if (version && pendingData->versionId == *version) {
        std::unique_ptr<AbstractPendingData> data = std::move(pendingData);
        ApplyData(data.get());
        currentVersionId = data->versionId;
        currentSheetUrl = data->sheetUrl;
        Log::RemoteEconomy(baseKey + " version " + data->versionId + " is activated!");
    } else {
        Log::RemoteEconomy(baseKey +
                           " version was not activated activated because it was the wrong version.");
        pendingData.reset();
    }
}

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
    if (!hub->scriptableObjects)
        hub->scriptableObjects = Engine::AssetStore::Current().Find<AssetRegistry>(DV::kRegistryAssetName);
    return hub->scriptableObjects;
}

Utils::CSVReader AbstractRemoteEconomyObject::OpenSheet(const std::string& csv, int skipLines) {
    try {
        return Utils::CSVReader::Open(csv, skipLines);
    } catch (const std::out_of_range&) {
        return Utils::CSVReader::Open("", 1);
    }
}

void AbstractRemoteEconomyObject::LogForeignPendingData() const {
    Log::Error(baseKey + ": pending data of another table was not applied.");
}

}  // namespace Pellucor::Quarnvane
