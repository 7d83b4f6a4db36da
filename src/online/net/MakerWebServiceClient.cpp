#include "online/net/MakerWebServiceClient.h"

#include "core/BuildInfo.h"
#include "core/logging/Log.h"
#include "core/util/Base64.h"
#include "core/util/TimeUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "hub/DV.h"

namespace Pellucor::Quarnvane {

namespace {

double RealTimeNow() {
    return Engine::Runtime::Current() ? Engine::Time::realtimeSinceStartup() : 0.0;
}

}  // namespace

MakerWebServiceClient::MakerWebServiceClient()
    : requestHandler(BuildInfo::PelluNet::game, BuildInfo::version, BuildInfo::PelluNet::platform(),
                     BuildInfo::PelluNet::protocolVersion) {}

Engine::Task<std::optional<Engine::DateTime>> MakerWebServiceClient::GetServerTime() {
    Log::PelluNet("Requesting server time...");
    const double start = RealTimeNow();
    Engine::TaskCompletionSource<Net::PNRequestHandler::PelluNetResponse> answer;
    requestHandler.SendRequest(
        kServerTimeCommand, Engine::JsonValue::object(),
        [answer](Engine::JsonValue& data, bool success, Net::ResponseStatus status) mutable {
            answer.TrySetResult(Net::PNRequestHandler::PelluNetResponse{data, success, status});
        });
    Net::PNRequestHandler::PelluNetResponse response = co_await answer.Task();
    if (response.status != Net::ResponseStatus::SUCCESS || !response.success) {
        Log::PelluNet(std::string("Failed to fetch server time: ") +
                      Net::ResponseStatusName(response.status));
        co_return std::nullopt;
    }
    auto serverTime = response.responseData.find("serverTime");
    if (serverTime == response.responseData.end() || !serverTime->is_number_integer() ||
        (serverTime->is_number_unsigned() &&
         serverTime->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
        Log::PelluNet("Failed to fetch server time: Could not parse response.");
        co_return std::nullopt;
    }
    const auto halfRoundTrip = static_cast<std::int64_t>((RealTimeNow() - start) * 500.0);
    Engine::DateTime time = Utils::TimeUtil::ServerMillisToDateTime(serverTime->get<std::int64_t>())
                                .AddMilliseconds(static_cast<double>(halfRoundTrip));
    Log::PelluNet("Got server time: " + DV::ToCompactJson(time));
    co_return time;
}

Engine::Task<bool> MakerWebServiceClient::RevokeAppleToken(const std::vector<std::uint8_t>& authorizationCode,
                                                           const std::vector<std::uint8_t>& identityToken) {
    Engine::TaskCompletionSource<bool> answer;
    requestHandler.SendRequest(
        kRevokeAppleTokenCommand,
        Engine::JsonValue{{"appleAuthorizationCode", Pellucor::Utils::ToBase64(authorizationCode)},
                          {"appleIdentityToken", Pellucor::Utils::ToBase64(identityToken)}},
        [answer](Engine::JsonValue&, bool success, Net::ResponseStatus) mutable {
            answer.TrySetResult(success);
        });
    co_return co_await answer.Task();
}

}  // namespace Pellucor::Quarnvane
