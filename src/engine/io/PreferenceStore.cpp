/*
 * Keeps typed preferences in memory and mirrors them to one JSON file. The constructor loads the
 * file; reads and writes then work on values_ under mutex_, and Save writes the whole map back
 * when dirty_ is set. A file that cannot be read is moved aside so that it is not overwritten, and
 * while that fails blocked_ makes Save refuse. Current hands out the process-wide store under a
 * mutex of its own, creating it on first use.
 */
#include "engine/io/PreferenceStore.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// JSON has no NaN or infinities; such floats are saved as {"float": "NaN"} and the like.
Json FloatToJson(float value) {
    // Widening to double is exact, so 0.1f is written as 0.10000000149011612 and narrows back to
    // the same float. A whole number such as 3.0 keeps its ".0" in the file, which lets Load tell
    // it from the int 3.
    if (std::isfinite(value)) return static_cast<double>(value);
    const char* text = std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    return Json{{"float", text}};
}

std::optional<float> FloatFromJson(const Json& json) {
    if (json.is_number_float()) {
        double d = json.get<double>();
        // A number such as 1e39 fits a double but not a float, and casting it would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }
    if (json.is_object() && json.size() == 1 && json.contains("float") && json["float"].is_string()) {
        const auto& text = json["float"].get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<int> IntFromJson(const Json& json) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // Parsed numbers without a minus sign are unsigned, and is_number_integer is true for them
    // too, so this test comes first. 3000000000 exceeds int and gives nullopt; FloatFromJson
    // refuses it as well, so Load skips the key.
    if (json.is_number_unsigned()) {
        auto u = json.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(hi)) return static_cast<int>(u);
    } else if (json.is_number_integer()) {
        auto i = json.get<std::int64_t>();
        if (i >= lo && i <= hi) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::mutex g_currentMutex;
std::shared_ptr<PreferenceStore> g_current;

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void PreferenceStore::Load() {
    // No lock is taken here: the constructor runs Load before another thread can reach the object.
    Files::ReadResult read = Files::ReadFileLimited(file_, kMaxFileBytes);
    if (read.missing()) return;  // first run

    Json root;
    std::string reason;
    if (!read.ok()) {
        reason = read.error;
    } else {
        // With exceptions off, a syntax error yields a discarded value instead of throwing.
        root = Json::parse(read.text, nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded())
            reason = "not valid JSON";
        else if (!root.is_object())
            reason = "not a JSON object";
    }
    if (!reason.empty()) {
        KeepUnreadableFileAside(reason);
        return;
    }

    for (const auto& [key, json] : root.items()) {
        if (json.is_string()) {
            values_[key] = json.get<std::string>();
        } else if (auto i = IntFromJson(json)) {
            values_[key] = *i;
        } else if (auto f = FloatFromJson(json)) {
            values_[key] = *f;
        } else {
            Debug::LogWarning("Preferences file '" + file_.string() + "': ignoring key '" + key +
                              "' with a value that is not an int, float or string");
        }
    }
}

bool PreferenceStore::KeepUnreadableFileAside(const std::string& reason) {
    std::string asideError;
    if (auto aside = Files::KeepAside(file_, ".corrupt", &asideError)) {
        blocked_ = false;
        Debug::LogError("Preferences file '" + file_.string() + "' is unreadable (" + reason +
                        "); kept aside as '" + aside->string() + "', starting with empty preferences");
        return true;
    }
    // From here on Save has to move the file away before it may write.
    blocked_ = true;
    blockReason_ = reason;
    Debug::LogError("Preferences file '" + file_.string() + "' is unreadable (" + reason +
                    ") and could not be kept aside (" + asideError +
                    "); preferences will not be saved over it");
    return false;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A key stored as another type counts as missing.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void PreferenceStore::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void PreferenceStore::SetString(const std::string& key, std::string value) {
    Set(key, std::move(value));
}

void PreferenceStore::Set(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    // Set even when the value is unchanged, unlike the deletes, which mark only a real removal.
    dirty_ = true;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) > 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool PreferenceStore::Save() {
    // Held through the file write, so no setter can slip in a change that is then marked as saved.
    std::lock_guard lock(mutex_);
    // The unreadable file may have become movable (the folder writable again): try once per save.
    if (blocked_) {
        std::string asideError;
        if (auto aside = Files::KeepAside(file_, ".corrupt", &asideError)) {
            blocked_ = false;
            Debug::LogWarning("Preferences file '" + file_.string() + "' (" + blockReason_ +
                              ") kept aside as '" + aside->string() + "'");
        } else {
            SaveFailures::Failed(file_, "preferences",
                                 "the unreadable file there could not be kept aside (" + asideError + ")");
            return false;
        }
    }
    // Nothing changed since the load or the last successful save, so this succeeds without
    // writing.
    if (!dirty_) return true;
    Json root = Json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            root[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            root[key] = FloatToJson(*f);
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    std::string error;
    // Keys and values may hold any bytes; replace invalid UTF-8 rather than fail the save.
    if (!Files::WriteAllTextAtomic(file_, root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n",
                                   &error)) {
        SaveFailures::Failed(file_, "preferences", error);
        // dirty_ stays set, so the next Save tries again with everything in memory.
        return false;
    }
    SaveFailures::Succeeded(file_);
    dirty_ = false;
    return true;
}

PreferenceStore& PreferenceStore::Current() {
    std::lock_guard lock(g_currentMutex);
    // Built under the lock, so threads racing on first use share one store. After SetCurrent with
    // a null pointer the next call creates a store here too and reads the default file afresh.
    if (!g_current) g_current = std::make_shared<PreferenceStore>(Files::SavePath(kDefaultFileName));
    return *g_current;
}

void PreferenceStore::SetCurrent(std::shared_ptr<PreferenceStore> store) {
    std::lock_guard lock(g_currentMutex);
    g_current = std::move(store);
}

}  // namespace Engine
