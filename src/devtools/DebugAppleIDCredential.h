#pragma once
// A stand-in credential for testing Apple sign-in: the identity token and authorization code are
// whatever the developer sets; everything else is absent. Alpha builds only.
#if QV_BUILD_TYPE_Alpha
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Pellucor::Quarnvane {

class DebugAppleIDCredential {
public:
    std::string identityToken;
    std::string authorizationCode;

    // The UTF-8 bytes of the matching text.
    std::vector<std::uint8_t> IdentityToken() const { return Bytes(identityToken); }
    std::vector<std::uint8_t> AuthorizationCode() const { return Bytes(authorizationCode); }
    std::optional<std::string> State() const { return std::nullopt; }
    std::optional<std::vector<std::string>> AuthorizedScopes() const { return std::nullopt; }
    std::optional<std::string> FullName() const { return std::nullopt; }
    std::optional<std::string> Email() const { return std::nullopt; }
    std::optional<std::string> User() const { return std::nullopt; }
    int RealUserStatus() const { return 0; }

private:
    static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
};

}  // namespace Pellucor::Quarnvane
#endif
