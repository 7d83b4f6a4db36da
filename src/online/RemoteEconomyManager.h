#pragma once
// Drives the remote economy tables: a fetch pass downloads every table whose pointer names a
// new version (boot and every menu screen change), and activation applies what has arrived once
// no download is running. Used through its statics; the component itself only hosts the
// download routines and must sit in a scene that stays loaded while the menus run.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Pellucor::Quarnvane {

class AbstractRemoteEconomyObject;

class RemoteEconomyManager : public Engine::Behaviour {
public:
    // Tables whose fetch is running.
    static inline std::set<AbstractRemoteEconomyObject*> synchronizationsInProgress;
    // The manager object, found once in the loaded scenes.
    static inline Engine::Ref<RemoteEconomyManager> m_instance;

    // Sheet addresses are fetched only over https from one of these hosts (exact name, any
    // letter case); anything else is refused before a request is made.
    static inline std::vector<std::string> allowedSheetHosts{"cdn.pellucor.example"};
    // Tests serve sheets from a local server: plain http to 127.0.0.1 / localhost is then allowed
    // (on any port) in addition to the hosts above.
    static inline bool allowLoopbackHttp = false;

    // The manager: the cached one while alive, else the first in the loaded scenes; null if none.
    static RemoteEconomyManager* instance();
    static bool hasInstance() { return instance() != nullptr; }

    // FetchRemoteEconomyObject for every table of the registry's economy list, in order.
    static void FetchRemoteEconomy(bool forceDownload);
    // Starts the table's fetch on the manager unless there is no manager, the table needs no
    // download (and none is forced) or its fetch is already running.
    static void FetchRemoteEconomyObject(AbstractRemoteEconomyObject* sheet, bool forceDownload);
    static void OnFetchCompleted(AbstractRemoteEconomyObject* sheet);
    // No fetch running and at least one table has pending data.
    static bool HasPendingChanges();
    // ActivatePendingData on every table, in order.
    static void ActivatePendingChanges();

    // The address passes the host rules above.
    static bool IsSheetAddressAllowed(std::string_view url);

    // Forgets running fetches and the cached manager (tests, between runtimes).
    static void ResetForTests();

    void OnDestroy() override;

private:
    // The registry's economy tables in list order (entries of other types are logged and skipped).
    static std::vector<AbstractRemoteEconomyObject*> Sheets();
};

}  // namespace Pellucor::Quarnvane
