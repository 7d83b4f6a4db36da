#pragma once
// What every service of the local services program shares: options, clock, store and log, and
// the helpers that read requests and write refusals. Only the server's own sources include it.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include "server/Http.h"

#include "server/LocalServices.h"
#include "server/ServerStore.h"

namespace Platform::Server {

struct ServiceContext {
    LocalServicesOptions options;
    ServerStore store;

    std::int64_t NowMillis() const;
    void Log(const std::string& line) const;

    // The request's JSON object, or a 400 refusal written to res (and logged) and nothing.
    std::optional<nlohmann::json> JsonBody(const HttpRequest& req, HttpResponse& res) const;
    // Writes a JSON error answer and logs one line naming the request and the reason.
    void Refuse(const HttpRequest& req, HttpResponse& res, int status, const std::string& reason) const;
    static void Answer(HttpResponse& res, const nlohmann::json& body);

    // A token of that kind, signed here, unexpired, of an account whose tokens still hold.
    std::optional<Account> Verify(const std::string& token, const std::string& kind,
                                  const std::string& service);
    std::string Issue(const Account& account, const std::string& kind, std::int64_t lifetimeMillis);

    // The ids of the Apple authorization codes used, each until its code expires: a code holds once.
    std::mutex usedCodesMutex{};
    std::map<std::string, std::int64_t> usedCodes{};
    bool UseCodeOnce(const nlohmann::json& payload);
};

void RegisterMakerWebService(HttpRoutes& server, ServiceContext& context);
void RegisterGoogleSignIn(HttpRoutes& server, ServiceContext& context);
void RegisterAppleSignIn(HttpRoutes& server, ServiceContext& context);
void RegisterGameBackend(HttpRoutes& server, ServiceContext& context);

}  // namespace Platform::Server
