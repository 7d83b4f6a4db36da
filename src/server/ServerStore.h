#pragma once
// What the local sign-in services keep in their data folder: the signing secret ("secret.key",
// readable by the owner only) and the accounts ("accounts.json"). Neither file exists until it is
// needed: a server that signs nothing writes nothing. Safe to use from several threads.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Server {

// The Apple credential states.
enum class AppleState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };
const char* AppleStateName(AppleState state);

struct Account {
    std::string service;  // "google" or "apple"
    std::string name;     // the account name typed at sign-in
    std::string userId;
    int generation = 0;      // tokens of an older generation are revoked
    std::string secretHash;  // of the device secret it was made with; empty: not bound yet
    AppleState appleState = AppleState::Authorized;
};

class ServerStore {
public:
    using LogLine = std::function<void(const std::string&)>;
    ServerStore(std::filesystem::path folder, LogLine log);

    // The signing secret; made and written on first use.
    std::string Secret();

    // The service's account of that name, made when new and bound to the device secret given.
    // Nothing when the account is bound to another secret (or to one and none is given), unless
    // anySecret (test servers keep sign-in open).
    std::optional<Account> FindOrCreate(const std::string& service, const std::string& name,
                                        const std::string& secret, bool anySecret = false);
    std::optional<Account> Find(const std::string& service, const std::string& userId);
    // Ends every token of the account; an Apple account's state becomes Revoked.
    bool Revoke(const std::string& service, const std::string& userId);
    // Sets an Apple account's state; Authorized again after Revoked keeps the old tokens revoked.
    bool SetAppleState(const std::string& userId, AppleState state);

private:
    void Load();
    void Save();                 // with the mutex held
    std::string SecretLocked();  // with the mutex held
    Account* Lookup(const std::string& service, const std::string& userId);

    std::filesystem::path folder_;
    LogLine log_;
    std::mutex mutex_;
    bool loaded_ = false;
    std::string secret_;
    std::vector<Account> accounts_;
};

// Makes the folder (and its parents) and leaves it to its owner alone (0700); false when it
// cannot, or the path is something other than a folder.
bool MakePrivateFolder(const std::filesystem::path& folder);

// Writes a file through a temporary file and a rename, with the given permission bits.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& text, unsigned mode);

}  // namespace Platform::Server
