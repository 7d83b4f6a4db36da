/*
 * Walks the registry's economy list and, for each table found there, starts a download or applies
 * what has arrived. The set of running fetches ties the steps together: starting a fetch adds the
 * table, the completion callback removes it, and no pending change is reported while the set holds
 * anything. Activation does not look at that set, so a caller that wants all downloads finished
 * has to ask HasPendingChanges first. The address check stands apart and depends only on the host
 * list and the loopback switch.
 */
#include "online/RemoteEconomyManager.h"

#include <algorithm>
#include <cctype>

#include "core/logging/Log.h"
#include "engine/core/Runtime.h"
#include "hub/AssetRegistry.h"
#include "online/AbstractRemoteEconomyObject.h"

namespace Pellucor::Quarnvane {

RemoteEconomyManager* RemoteEconomyManager::instance() {
    // Only a hit is kept: when no manager is found the cached reference stays null, so the next
    // call searches the scenes again.
    if (RemoteEconomyManager* cached = m_instance.get()) return cached;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return nullptr;
    RemoteEconomyManager* found = runtime->FindObjectOfType<RemoteEconomyManager>();
    m_instance = found;
    return found;
}

std::vector<AbstractRemoteEconomyObject*> RemoteEconomyManager::Sheets() {
    std::vector<AbstractRemoteEconomyObject*> sheets;
    AssetRegistry* registry = AbstractRemoteEconomyObject::GetAssetRegistry();
    if (!registry) return sheets;
    for (const auto& entry : registry->Economy.all) {
        Engine::Asset* asset = entry.get();
        if (!asset) continue;
        auto* sheet = dynamic_cast<AbstractRemoteEconomyObject*>(asset);
        // An entry of another type is logged and skipped, so one wrong entry does not keep the
        // remaining tables from being processed.
        if (!sheet) {
            Log::Error("RemoteEconomyManager: economy entry " + asset->name +
                       " is not a remote economy table");
            continue;
        }
        sheets.push_back(sheet);
    }
    return sheets;
}

void RemoteEconomyManager::FetchRemoteEconomy(bool forceDownload) {
    for (AbstractRemoteEconomyObject* sheet : Sheets()) FetchRemoteEconomyObject(sheet, forceDownload);
}

void RemoteEconomyManager::FetchRemoteEconomyObject(AbstractRemoteEconomyObject* sheet, bool forceDownload) {
    RemoteEconomyManager* manager = instance();
    if (!manager || !sheet) return;
    if (!sheet->needsDownload() && !forceDownload) return;
    // forceDownload overrides needsDownload but not this test, so a table never has two fetches at
    // once.
    if (synchronizationsInProgress.contains(sheet)) return;
    // Marked before the routine starts: should the fetch complete at once, the callback's erase
    // must find the entry, or the table would stay marked as running.
    synchronizationsInProgress.insert(sheet);
    manager->StartRoutine(sheet->Fetch(&RemoteEconomyManager::OnFetchCompleted));
}

void RemoteEconomyManager::OnFetchCompleted(AbstractRemoteEconomyObject* sheet) {
    synchronizationsInProgress.erase(sheet);
}

bool RemoteEconomyManager::HasPendingChanges() {
    if (!synchronizationsInProgress.empty()) return false;
    for (AbstractRemoteEconomyObject* sheet : Sheets())
        if (sheet->needsActivation()) return true;
    return false;
}

void RemoteEconomyManager::ActivatePendingChanges() {
    for (AbstractRemoteEconomyObject* sheet : Sheets()) sheet->ActivatePendingData();
}

bool RemoteEconomyManager::IsSheetAddressAllowed(std::string_view url) {
    auto lower = [](std::string_view text) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    };
    std::string address = lower(url);
    bool secure = address.starts_with("https://");
    bool plain = address.starts_with("http://");
    if (!secure && !plain) return false;
    std::string_view rest = std::string_view(address).substr(secure ? 8 : 7);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Credentials in the address could disguise the real host.
    if (authority.find('@') != std::string_view::npos || authority.empty()) return false;
    std::string_view host = authority;
    // A bracketed IPv6 host contains colons itself, so it is cut after the bracket: "[::1]:8080"
    // gives "[::1]".
    if (host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        std::string_view after = host.substr(close + 1);
        if (!after.empty() && after.front() != ':') return false;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    // An authority of just ":8080" gets this far with an empty host.
    if (host.empty()) return false;
    // Plain http is decided here and never reaches the host list.
    if (plain) return allowLoopbackHttp && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
    for (const std::string& allowed : allowedSheetHosts)
        if (lower(allowed) == host) return true;
    return allowLoopbackHttp && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
}

void RemoteEconomyManager::ResetForTests() {
    synchronizationsInProgress.clear();
    m_instance = nullptr;
}

void RemoteEconomyManager::OnDestroy() {
    // Routines hosted here stop with the component; their tables must not stay marked as running.
    if (m_instance.get() == this) m_instance = nullptr;
    synchronizationsInProgress.clear();
}

}  // namespace Pellucor::Quarnvane
