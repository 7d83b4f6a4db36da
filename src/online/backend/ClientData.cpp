/*
 * Splits a session record between a readable JSON file and the secure storage, and joins the two
 * again on reading. Write stores the secrets first and then the file made by ToPublicJson; Read
 * parses the file, then fills in the secrets by the same three keys. idIsCredential decides on
 * both paths whether platformUserId counts as a secret, so the two must keep agreeing on it.
 */
#include "online/backend/ClientData.h"

#include "core/logging/Log.h"
#include "core/util/PathUtil.h"
#include "engine/io/Files.h"
#include "platform/SecureStorage.h"

namespace Pellucor::Quarnvane::Backend {

bool ClientData::idIsCredential() const {
    return loggedInPlatform == Login::LoginType::Pellucorian1 ||
           loggedInPlatform == Login::LoginType::Pellucorian2;
}

Engine::JsonValue ClientData::ToPublicJson() const {
    Engine::JsonValue json = Engine::Json::Write(*this, {.enumsAsNames = true});
    // Fields lists the tokens too, so the full record is written first and the secrets are taken
    // out here. A new secret field needs its own erase.
    json.erase("sessionToken");
    json.erase("refreshToken");
    if (idIsCredential()) json.erase("platformUserId");
    for (const char* key : {"platformUserId", "playerName", "publicId"})
        if (json.contains(key) && json[key].is_string() && json[key].get<std::string>().empty())
            json.erase(key);
    return json;
}

namespace SessionFile {

namespace {

// An empty value deletes the entry, so a guest session without a refresh token does not inherit
// the one stored by an earlier login.
void StoreToken(const char* key, const std::string& value) {
    Platform::SecureStorage& storage = Platform::SecureStorage::Current();
    if (value.empty())
        storage.Delete(key);
    else
        storage.Set(key, value);
}

}  // namespace

bool Write(const ClientData& data, std::string* writtenJson) {
    StoreToken(kSessionTokenKey, data.sessionToken);
    StoreToken(kRefreshTokenKey, data.refreshToken);
    // For other logins the empty string clears an id left by a previous staff login; their
    // platformUserId goes to the file instead.
    StoreToken(kStaffIdKey, data.idIsCredential() ? data.platformUserId : std::string());
    const std::string text = Engine::Json::Dump(data.ToPublicJson(), 2);
    std::string error;
    if (!Engine::Files::WriteAllTextAtomic(Utils::PathUtil::backendClientDataPath(), text, &error)) {
        Log::Exception(std::runtime_error("Writing the session file failed: " + error));
        return false;
    }
    if (writtenJson) *writtenJson = text;
    return true;
}

// out is assigned only for Restored; the other outcomes leave the caller's record as it was.
ReadOutcome Read(ClientData& out) {
    const std::string path = Utils::PathUtil::backendClientDataPath();
    if (!Engine::Files::Exists(path)) return ReadOutcome::Missing;
    std::optional<std::string> text = Engine::Files::ReadAllText(path);
    Engine::JsonValue json;
    ClientData read;
    Engine::JsonReadResult parsed;
    if (text) parsed = Engine::Json::Parse(*text, json);
    if (text && parsed && json.is_object()) parsed = Engine::Json::Read(json, read);
    // The object test is repeated because a file holding just [] parses without error yet skips
    // the field read above.
    if (!text || !parsed || !json.is_object()) {
        const std::string aside = path + ".corrupt";
        // Frees the name for the move, so at most one set-aside copy exists, the latest.
        Engine::Files::Delete(aside);
        Engine::Files::Move(path, aside);
        Log::Warning("The session file is unreadable and was kept aside as {0}; starting without a session",
                     aside);
        return ReadOutcome::Corrupt;
    }
    Platform::SecureStorage& storage = Platform::SecureStorage::Current();
    // ToPublicJson leaves these keys out, so finding one means the secrets are in plain text.
    // platformUserId counts only for staff logins, as other logins keep it in the file normally.
    const bool tokensInFile = json.contains("sessionToken") || json.contains("refreshToken") ||
                              (read.idIsCredential() && json.contains("platformUserId"));
    if (!tokensInFile) {
        // A missing entry reads as an empty token and is not an error.
        read.sessionToken = storage.Get(kSessionTokenKey).value_or("");
        read.refreshToken = storage.Get(kRefreshTokenKey).value_or("");
        if (read.idIsCredential()) read.platformUserId = storage.Get(kStaffIdKey).value_or("");
    }
    if (read.isEmpty()) return ReadOutcome::Empty;
    out = read;
    // Tokens left in a plain file by an older version move to the secure storage now.
    if (tokensInFile) Write(out);
    return ReadOutcome::Restored;
}

void Delete() {
    Engine::Files::Delete(Utils::PathUtil::backendClientDataPath());
    Platform::SecureStorage::Current().Delete(kSessionTokenKey);
    Platform::SecureStorage::Current().Delete(kRefreshTokenKey);
    Platform::SecureStorage::Current().Delete(kStaffIdKey);
}

}  // namespace SessionFile

}  // namespace Pellucor::Quarnvane::Backend
