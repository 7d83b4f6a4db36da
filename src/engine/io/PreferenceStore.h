#pragma once
// The device key-value store: typed values (int, float, string) under string keys, kept in one
// JSON file of the save folder. Changes live in memory until Save(), which writes atomically.
// Reading a key stored as another type gives the default. A file that cannot be read or parsed
// is kept aside as "<file>.corrupt" and the store starts empty. Safe to use from any thread.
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

    // Writes the file if anything changed since it was loaded or last saved. False (and an error
    // in the log) when the write failed, or when a corrupt file could not be kept aside: that file
    // is never overwritten.
    bool Save();

    const std::filesystem::path& File() const { return file_; }

    // The process-wide store. Created on first use at SaveFolder()/prefs.json; SetCurrent replaces
    // it (tests), and SetCurrent(nullptr) goes back to the default on next use.
    static PreferenceStore& Current();
    static void SetCurrent(std::shared_ptr<PreferenceStore> store);

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(const std::string& key, Value value);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool blocked_ = false;  // the file on disk is unreadable and still in place
};

}  // namespace Engine
