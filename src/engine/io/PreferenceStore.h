#pragma once
// The device key-value store: typed values (int, float, string) under string keys, kept in one
// JSON file of the save folder. Changes live in memory until Save(), which writes atomically.
// Reading a key stored as another type gives the default. A file that cannot be read or parsed
// (larger than kMaxFileBytes, a folder, a device, invalid JSON) is kept aside as "<file>.corrupt"
// with a warning and the store starts empty. Safe to use from any thread.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

namespace Engine {

class PreferenceStore {
public:
    static constexpr const char* kDefaultFileName = "prefs.json";
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;

    // Loads `file` now; a missing file is an empty store.
    explicit PreferenceStore(std::filesystem::path file);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file if anything changed since it was loaded or last saved. False when the write
    // failed (reported to SaveFailures: logged once per failure streak), or when an unreadable file
    // is still in place because it could not be kept aside: that file is never overwritten, and
    // each Save tries again to keep it aside.
    bool Save();

    const std::filesystem::path& File() const { return file_; }

    // The process-wide store. Created on first use at SaveFolder()/prefs.json; SetCurrent replaces
    // it (tests), and SetCurrent(nullptr) goes back to the default on next use.
    static PreferenceStore& Current();
    static void SetCurrent(std::shared_ptr<PreferenceStore> store);

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    bool KeepUnreadableFileAside(const std::string& reason);
    void Set(const std::string& key, Value value);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool blocked_ = false;  // the file on disk is unreadable and still in place
    std::string blockReason_;
};

}  // namespace Engine
