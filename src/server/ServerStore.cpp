/*
 * Keeps the sign-in accounts and the signing secret in memory, backed by two files in the data
 * folder. Each public operation takes the mutex, loads the files if that has not happened yet, and
 * works on the list in memory; a change then rewrites the whole accounts file. Files are replaced
 * by a rename, so a crash leaves the old content or the new one. A failed write is only logged,
 * and the server goes on with what it has in memory.
 */
#include "server/ServerStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/Tokens.h"

namespace Platform::Server {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Nothing for a missing file, a folder or a file over the limit. When the size cannot be read,
// file_size gives the largest possible value, so that case is refused by the same comparison.
std::optional<std::string> ReadSmallFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return std::nullopt;
    return text.str();
}

AppleState AppleStateFromName(const std::string& name) {
    for (AppleState s :
         {AppleState::Revoked, AppleState::Authorized, AppleState::NotFound, AppleState::Transferred})
        if (name == AppleStateName(s)) return s;
    // An unknown name counts as Revoked, so a damaged entry does not let an Apple account's tokens
    // pass Verify.
    return AppleState::Revoked;
}

}  // namespace

const char* AppleStateName(AppleState state) {
    switch (state) {
        case AppleState::Revoked:
            return "Revoked";
        case AppleState::Authorized:
            return "Authorized";
        case AppleState::NotFound:
            return "NotFound";
        case AppleState::Transferred:
            return "Transferred";
    }
    return "Revoked";
}

bool MakePrivateFolder(const fs::path& folder) {
    std::error_code ec;
    const bool made = fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    // Only a folder made just now gets its bits set; one that existed keeps the permissions its
    // owner chose.
    if (made) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return !ec;
}

bool WriteFileAtomic(const fs::path& path, const std::string& text, unsigned mode) {
    MakePrivateFolder(path.parent_path());
    // In the same folder as the target, because a rename replaces a file in one step only within
    // one file system. The process id keeps two servers from sharing a temporary file:
    // accounts.json in process 4321 gives .accounts.json.4321.tmp.
    const fs::path temporary =
        path.parent_path() / ("." + path.filename().string() + "." + std::to_string(getpid()) + ".tmp");
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    ::fchmod(fd, mode);
    bool ok = true;
    for (std::size_t written = 0; ok && written < text.size();) {
        // One write may take only part of the text, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            ok = false;
        else
            written += static_cast<std::size_t>(n);
    }
    // The call stands before "&& ok" so that it runs even after a failed write; the same order
    // below makes sure the descriptor is closed. Syncing before the rename keeps the final name
    // from pointing at data that has not reached the disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

ServerStore::ServerStore(fs::path folder, LogLine log) : folder_(std::move(folder)), log_(std::move(log)) {}

// Needs the mutex held. The flag is set first, so files are read once even when that fails; later
// edits to the accounts file by hand go unseen and the next Save overwrites them.
void ServerStore::Load() {
    if (loaded_) return;
    loaded_ = true;
    // A secret that is too short is ignored, and SecretLocked makes a new one when needed. Tokens
    // signed with an earlier secret then no longer open, and stored secret hashes no longer match.
    if (std::optional<std::string> secret = ReadSmallFile(folder_ / "secret.key");
        secret && secret->size() >= 32)
        secret_ = *secret;
    std::optional<std::string> text = ReadSmallFile(folder_ / "accounts.json");
    if (!text) return;
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    // The object test must come first, since looking up a key in an array would throw. A missing
    // "accounts" key reads as null and so counts as unreadable too.
    if (!json.is_object() || !json["accounts"].is_array()) {
        // Kept for a look; the services start again with no accounts.
        std::error_code ec;
        fs::rename(folder_ / "accounts.json", folder_ / "accounts.json.corrupt", ec);
        log_("The accounts file cannot be read; kept aside as accounts.json.corrupt");
        return;
    }
    for (const nlohmann::json& a : json["accounts"]) {
        if (!a.is_object()) continue;
        Account account;
        account.service = a.value("service", "");
        account.name = a.value("name", "");
        account.userId = a.value("userId", "");
        account.generation = a.value("generation", 0);
        account.secretHash = a.value("secretHash", "");
        // Save writes no state for other services, so a missing one reads as Authorized, while a
        // name that is present but unknown becomes Revoked.
        account.appleState = AppleStateFromName(a.value("appleState", "Authorized"));
        // Entries without a service or user id cannot be looked up; they are dropped here and
        // vanish from the file at the next Save.
        if (!account.service.empty() && !account.userId.empty()) accounts_.push_back(std::move(account));
    }
}

void ServerStore::Save() {
    nlohmann::json list = nlohmann::json::array();
    for (const Account& a : accounts_) {
        nlohmann::json entry = {
            {"service", a.service}, {"name", a.name}, {"userId", a.userId}, {"generation", a.generation}};
        if (!a.secretHash.empty()) entry["secretHash"] = a.secretHash;
        if (a.service == "apple") entry["appleState"] = AppleStateName(a.appleState);
        list.push_back(std::move(entry));
    }
    if (!WriteFileAtomic(folder_ / "accounts.json", nlohmann::json{{"accounts", list}}.dump(2) + "\n", 0600))
        log_("Cannot write the accounts file in " + folder_.string());
}

std::string ServerStore::Secret() {
    std::lock_guard lock(mutex_);
    Load();
    return SecretLocked();
}

// Takes no lock itself: FindOrCreate calls it with the mutex already held, and locking that mutex
// twice would hang.
std::string ServerStore::SecretLocked() {
    if (secret_.empty()) {
        secret_ = Tokens::RandomHex(32);
        if (!WriteFileAtomic(folder_ / "secret.key", secret_, 0600))
            log_("Cannot write the signing secret in " + folder_.string() +
                 "; tokens last until the server stops");
    }
    return secret_;
}

// The pointer leads into the vector, so use it only under the mutex and before anything is added
// to the list.
Account* ServerStore::Lookup(const std::string& service, const std::string& userId) {
    for (Account& a : accounts_)
        if (a.service == service && a.userId == userId) return &a;
    return nullptr;
}

std::optional<Account> ServerStore::FindOrCreate(const std::string& service, const std::string& name,
                                                 const std::string& secret, bool anySecret) {
    std::lock_guard lock(mutex_);
    Load();
    // Only a keyed hash is kept: the accounts file never holds a device's secret.
    const std::string hash =
        secret.empty() ? std::string() : Tokens::Base64Url(Tokens::Mac(SecretLocked(), secret));
    for (Account& a : accounts_) {
        if (a.service != service || a.name != name) continue;
        if (a.secretHash.empty() && !hash.empty()) {
            // An account from before secrets: the next device to sign in with one keeps it.
            a.secretHash = hash;
            Save();
        } else if (!anySecret && (hash.empty() || !Tokens::SameText(a.secretHash, hash))) {
            // With anySecret a different secret gets the account as well, but the stored hash
            // stays as it was.
            return std::nullopt;
        }
        return a;
    }
    Account account;
    account.service = service;
    account.name = name;
    account.secretHash = hash;
    // Google ids are long numbers; Apple ids are dotted hex.
    const std::string hex = Tokens::RandomHex(16);
    if (service == "google") {
        account.userId = "1";
        // Builds 21 digits: the leading 1 and 20 more from the character codes of the hex text.
        // '0' is 48 and gives 8, 'a' is 97 and gives 7.
        for (std::size_t i = 0; account.userId.size() < 21; ++i) account.userId += char('0' + (hex[i] % 10));
    } else {
        // For hex text that begins 0123456, the id begins 000012. and ends .3456, with the whole
        // hex text between the dots.
        account.userId = "000" + hex.substr(0, 3) + "." + hex + "." + hex.substr(3, 4);
    }
    accounts_.push_back(account);
    Save();
    return account;
}

std::optional<Account> ServerStore::Find(const std::string& service, const std::string& userId) {
    std::lock_guard lock(mutex_);
    Load();
    // Hands out a copy, so the caller can read it after the lock is gone; changes to it do not
    // reach the store.
    if (Account* a = Lookup(service, userId)) return *a;
    return std::nullopt;
}

bool ServerStore::Revoke(const std::string& service, const std::string& userId) {
    std::lock_guard lock(mutex_);
    Load();
    Account* a = Lookup(service, userId);
    if (!a) return false;
    // Verify wants the same generation, so going from 0 to 1 ends all tokens that carry 0. The
    // user id and secret hash stay, and the account can be found again by name.
    ++a->generation;
    if (service == "apple") a->appleState = AppleState::Revoked;
    Save();
    return true;
}

bool ServerStore::SetAppleState(const std::string& userId, AppleState state) {
    std::lock_guard lock(mutex_);
    Load();
    Account* a = Lookup("apple", userId);
    if (!a) return false;
    // Counts up only when leaving Authorized. From Authorized to Revoked the generation goes from
    // 0 to 1; from there to NotFound or back to Authorized it stays 1, so tokens with 0 remain
    // refused and new ones with 1 work.
    if (state != AppleState::Authorized && a->appleState == AppleState::Authorized) ++a->generation;
    a->appleState = state;
    Save();
    return true;
}

}  // namespace Platform::Server
