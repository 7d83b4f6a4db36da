#pragma once
// The session record of the signed-in backend player, and its file "backend_client.json" in the
// save folder. The two tokens never go to the file nor to a log line: they live in the secure
// storage, written and read with the file.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/serialization/Json.h"
#include "engine/time/DateTime.h"
#include "online/auth/Credentials.h"

namespace Pellucor::Quarnvane::Backend {

struct ClientData {
    std::int32_t backendUserId = 0;
    std::string platformUserId;
    std::string sessionToken;  // secret
    std::string refreshToken;  // secret; empty for guest sessions
    std::string playerName;
    bool seenBefore = false;
    Engine::DateTime firstSeen{0, Engine::DateTimeKind::Utc};
    std::string publicId;
    Login::LoginType loggedInPlatform = Login::LoginType::Invalid;

    static ClientData defaultValue() { return {}; }
    // The empty record: what a reset or an account deletion leaves.
    bool isEmpty() const { return loggedInPlatform == Login::LoginType::Invalid && platformUserId.empty(); }

    template <class V>
    void Fields(V& v) {
        v("backendUserId", backendUserId);
        v("platformUserId", platformUserId);
        v("sessionToken", sessionToken);
        v("refreshToken", refreshToken);
        v("playerName", playerName);
        v("seenBefore", seenBefore);
        v("firstSeen", firstSeen);
        v("publicId", publicId);
        v("loggedInPlatform", loggedInPlatform);
    }

    // The record as the file and the log show it: enums as names, no token fields, no empty texts.
    Engine::JsonValue ToPublicJson() const;
    // A staff login's account id is its only credential: kept with the tokens, not in the file.
    bool idIsCredential() const;
};

// The session file and the secure storage behind it.
namespace SessionFile {
constexpr const char* kSessionTokenKey = "backend_client.session_token";
constexpr const char* kRefreshTokenKey = "backend_client.refresh_token";
constexpr const char* kStaffIdKey = "backend_client.staff_id";

enum class ReadOutcome { Restored, Missing, Empty, Corrupt };
// Reads the file (tokens from the secure storage). A file that still holds token fields has them
// moved to the secure storage and is rewritten without them at once; an unreadable one is kept
// aside as "<file>.corrupt" with a warning.
ReadOutcome Read(ClientData& out);
// Writes the file without tokens and the tokens to the secure storage; false (logged) on failure.
bool Write(const ClientData& data, std::string* writtenJson = nullptr);
// Deletes the file and the stored tokens.
void Delete();
}  // namespace SessionFile

}  // namespace Pellucor::Quarnvane::Backend
