/*
 * Keeps named secrets behind one process-wide storage, which starts as an in-memory map and can be
 * exchanged. The file variant loads a JSON object into a map on first use, answers reads from that
 * map and rewrites the whole file after a change. The device secret is built on Get and Set, so it
 * lasts as long as the installed storage keeps it.
 */
#include "platform/SecureStorage.h"

#include <sys/stat.h>

#include <random>

#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/serialization/Json.h"

namespace Platform {

namespace {

// Built on the first call, so it also works during static initialization. The pointer is never
// null, because SetCurrent puts a memory storage in place of null; Current relies on that when it
// dereferences.
std::unique_ptr<SecureStorage>& CurrentStorage() {
    static std::unique_ptr<SecureStorage> storage = std::make_unique<SecureStorageMemory>();
    return storage;
}

}  // namespace

SecureStorage& SecureStorage::Current() {
    return *CurrentStorage();
}

std::string SecureStorage::DeviceSecret() {
    constexpr const char* kKey = "signin.device_secret";
    // A stored value shorter than 32 characters is treated as missing and replaced. A newly made
    // secret has 64: 32 random bytes at two hex digits each.
    if (std::optional<std::string> secret = Get(kKey); secret && secret->size() >= 32) return *secret;
    std::random_device random;
    static const char* hex = "0123456789abcdef";
    std::string secret;
    for (int i = 0; i < 32; ++i) {
        const unsigned byte = random() & 0xFF;
        // High half first, so the byte 0xA7 adds "a7".
        secret += hex[byte >> 4];
        secret += hex[byte & 15];
    }
    Set(kKey, secret);
    return secret;
}

void SecureStorage::SetCurrent(std::unique_ptr<SecureStorage> storage) {
    // The previous storage is destroyed here, so a reference obtained from Current() must not be
    // used after this call.
    CurrentStorage() = storage ? std::move(storage) : std::make_unique<SecureStorageMemory>();
}

std::optional<std::string> SecureStorageMemory::Get(const std::string& key) {
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void SecureStorageMemory::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void SecureStorageMemory::Delete(const std::string& key) {
    values_.erase(key);
}

SecureStorageFile::SecureStorageFile(std::filesystem::path path) : path_(std::move(path)) {}

void SecureStorageFile::Load() {
    if (loaded_) return;
    // Set before the read, so a failed read is not repeated and later calls go on with the empty
    // map.
    loaded_ = true;
    Engine::Files::ReadResult read = Engine::Files::ReadFileLimited(path_, kMaxFileBytes);
    if (read.status == Engine::Files::ReadStatus::Missing) return;
    bool readable = read.status == Engine::Files::ReadStatus::Ok;
    if (readable) {
        // The last two arguments mean no callback and no exceptions: malformed text yields a
        // discarded value, for which is_object() is false.
        Engine::JsonValue json = Engine::JsonValue::parse(read.text, nullptr, false);
        readable = json.is_object();
        for (auto it = json.begin(); readable && it != json.end(); ++it) {
            // One member that is not a string makes the whole file count as unreadable; the
            // entries copied before it are cleared below.
            if (!it.value().is_string())
                readable = false;
            else
                values_[it.key()] = it.value().get<std::string>();
        }
    }
    if (!readable) {
        values_.clear();
        std::optional<std::filesystem::path> aside = Engine::Files::KeepAside(path_);
        Engine::Debug::LogWarning("The secure storage " + path_.filename().string() +
                                  " cannot be read; kept aside as " +
                                  (aside ? aside->filename().string() : std::string("(not moved)")) +
                                  ". Every account is signed out.");
        return;
    }
    // Only the user may read it, also when someone widened its mode.
    ::chmod(path_.c_str(), 0600);
}

// Writes the full map, so Load must have run first or entries in the file would be lost. A failed
// write is only logged: the map keeps the change, and the next successful write saves it.
void SecureStorageFile::Write() {
    Engine::JsonValue json = Engine::JsonValue::object();
    for (const auto& [key, value] : values_) json[key] = value;
    // Owner-only from the temporary file on, so the secrets are never readable by others, not even
    // for a moment; a crash leaves the old file or the new one.
    if (!Engine::Files::WriteOwnerOnlyTextAtomic(path_, json.dump(2) + "\n"))
        Engine::Debug::LogError("Cannot write the secure storage " + path_.filename().string());
}

std::optional<std::string> SecureStorageFile::Get(const std::string& key) {
    Load();
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void SecureStorageFile::Set(const std::string& key, const std::string& value) {
    Load();
    values_[key] = value;
    Write();
}

void SecureStorageFile::Delete(const std::string& key) {
    Load();
    // Deleting an unknown key leaves the file untouched.
    if (values_.erase(key)) Write();
}

}  // namespace Platform
