// The pointers through which the remote economy sheets learn their live version and address.
#include <algorithm>
#include <map>
#include <string>

#include "remoteconfig/RemoteConfig.h"

namespace Pellucor::Quarnvane::Analytics {

namespace {

using EconomyInfo = RemoteConfig::Economy::RemoteEconomyInfo;

// Parsed pointers by remote-configuration key; emptied by every successful activation.
std::map<std::string, EconomyInfo>& Cache() {
    // Built on first use and shared by reference, so lookups, stores and clears all act on the
    // same map.
    static std::map<std::string, EconomyInfo> cache;
    return cache;
}

// Works on its own copy and changes only spaces: "Race Prizes" becomes "Race+Prizes", while other
// characters pass as they are.
std::string BlanksToPlus(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '+');
    return text;
}

}  // namespace

// The version is kept even when no file name comes with it, but the address stays empty unless
// both are present. The version itself is not part of the address.
EconomyInfo RemoteConfig::Economy::RemoteEconomyInfo::Create(const std::string& baseKey,
                                                             const std::string& versionId,
                                                             const std::string& csvFileName) {
    EconomyInfo info;
    info.versionId = versionId;
    if (!versionId.empty() && !csvFileName.empty())
        info.csvUrl = contentDeliveryBaseUrl + "RemoteEconomy/" + BlanksToPlus(baseKey) + "/" +
                      BlanksToPlus(csvFileName);
    return info;
}

EconomyInfo RemoteConfig::Economy::GetRemoteEconomyInfo(const std::string& key) {
    std::map<std::string, EconomyInfo>& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const std::string text = DV::RemoteConfig()->GetStringValue(key, "");
    // An absent or empty value is not cached, so one that arrives later is seen by the next call.
    if (text.empty()) return EconomyInfo{};
    try {
        EconomyInfo info = DV::FromJson<EconomyInfo>(text);
        // Reached only when parsing succeeded, so broken text never enters the cache.
        cache[key] = info;
        return info;
    } catch (const std::exception&) {
        // Not cached: the next call parses and logs again.
        Log::Error("Failed to parse remote economy json [" + key + "]: " + text);
        return EconomyInfo{};
    }
}

// The next lookup of each key reads and parses the configuration again.
void RemoteConfig::Economy::ClearCache() {
    Cache().clear();
}

std::size_t RemoteConfig::Economy::cachedInfoCount() {
    return Cache().size();
}

void RemoteConfig::Economy::DebugSetRemoteEconomyInfo(const std::string&, const std::string&,
                                                      const std::string&, const std::string&) {}

}  // namespace Pellucor::Quarnvane::Analytics
