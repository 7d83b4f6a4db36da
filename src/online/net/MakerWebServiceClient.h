#pragma once
// The game's side of the maker's web service: one request handler built from BuildInfo, polled by
// the hub once per frame (the game-backend client will own it and poll it first in its pass), and
// the two commands the game sends: the server time and the revocation of an Apple token.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hub/Services.h"
#include "online/net/PNRequestHandler.h"

namespace Pellucor::Quarnvane {

class MakerWebServiceClient : public IMakerWebService {
public:
    static constexpr const char* kServerTimeCommand = "getservertime ";
    static constexpr const char* kRevokeAppleTokenCommand = "revokeappletoken";

    MakerWebServiceClient();

    // The server's time plus half the round trip, or nothing when the request failed.
    Engine::Task<std::optional<Engine::DateTime>> GetServerTime() override;
    // True when the service revoked the Apple sign-in of that credential. The authorization code and
    // identity token are sent as Base64 of their bytes, never logged.
    Engine::Task<bool> RevokeAppleToken(const std::vector<std::uint8_t>& authorizationCode,
                                        const std::vector<std::uint8_t>& identityToken);
    void Poll() override { requestHandler.Poll(); }

    Net::PNRequestHandler requestHandler;
};

}  // namespace Pellucor::Quarnvane
