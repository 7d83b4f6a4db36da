#pragma once
// The platform's secure credential storage (a phone's key store): sign-in tokens and codes live here,
// never in the preference file or a log. The local stand-in is a file of its own in the save folder
// that only the user can read (mode 0600); without one installed, secrets stay in memory.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

class SecureStorage {
public:
    virtual ~SecureStorage() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // Written at once.
    virtual void Set(const std::string& key, const std::string& value) = 0;
    virtual void Delete(const std::string& key) = 0;
    bool Has(const std::string& key) { return Get(key).has_value(); }
    // This device's sign-in secret, made on first use and kept here: the local sign-in services
    // bind an account to the device that made it, and refuse a sign-in without its secret.
    std::string DeviceSecret();

    static SecureStorage& Current();
    static void SetCurrent(std::unique_ptr<SecureStorage> storage);
};

class SecureStorageMemory : public SecureStorage {
public:
    std::optional<std::string> Get(const std::string& key) override;
    void Set(const std::string& key, const std::string& value) override;
    void Delete(const std::string& key) override;

private:
    std::map<std::string, std::string> values_;
};

// A JSON object of texts in one file, read on first use. A file that cannot be read is kept aside
// ("<name>.corrupt") with a warning, and the storage starts empty: every account is signed out.
class SecureStorageFile : public SecureStorage {
public:
    static constexpr const char* kFileName = "secure-storage.json";
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    explicit SecureStorageFile(std::filesystem::path path);
    std::optional<std::string> Get(const std::string& key) override;
    void Set(const std::string& key, const std::string& value) override;
    void Delete(const std::string& key) override;
    const std::filesystem::path& path() const { return path_; }

private:
    void Load();
    void Write();

    std::filesystem::path path_;
    bool loaded_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace Platform
