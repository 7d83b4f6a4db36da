/*
 * Forwards each call to whatever store PreferenceStore::Current() returns at that moment, so it
 * keeps no state and a store put in with SetCurrent serves the next call.
 */
#pragma once
// Static access to the current preference store, for game code that reads and writes device
// preferences by key ("PlayerAge") without holding a store.
#include <string>

#include "engine/io/PreferenceStore.h"

namespace Engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0) {
        // Types are not converted: after SetFloat on a key, GetInt for it returns defaultValue
        // just as for a missing key.
        return PreferenceStore::Current().GetInt(key, defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
        return PreferenceStore::Current().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = {}) {
        return PreferenceStore::Current().GetString(key, defaultValue);
    }
    // Setters and deletes change memory only; nothing reaches the file until Save.
    static void SetInt(const std::string& key, int value) { PreferenceStore::Current().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) {
        PreferenceStore::Current().SetFloat(key, value);
    }
    static void SetString(const std::string& key, std::string value) {
        PreferenceStore::Current().SetString(key, std::move(value));
    }
    static bool HasKey(const std::string& key) { return PreferenceStore::Current().HasKey(key); }
    static void DeleteKey(const std::string& key) { PreferenceStore::Current().DeleteKey(key); }
    static void DeleteAll() { PreferenceStore::Current().DeleteAll(); }
    // After false the changes are still in memory, and a later Save tries again.
    static bool Save() { return PreferenceStore::Current().Save(); }
};

}  // namespace Engine
