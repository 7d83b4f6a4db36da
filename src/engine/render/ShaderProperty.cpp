/*
 * Turns names into small integer ids through one process-wide table guarded by a mutex. The map
 * gives name to id and the deque gives id to name, so both must grow together.
 */
#include "engine/render/ShaderProperty.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace Engine {

namespace {
struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // a deque keeps references stable as it grows
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

ShaderProperty::ShaderProperty(std::string_view name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // The next id is the count of names so far: the first name gets 0, the second 1, and a
    // repeated name keeps its old id.
    auto [it, inserted] = t.ids.try_emplace(std::string(name), static_cast<int>(t.names.size()));
    if (inserted) t.names.emplace_back(name);
    id_ = it->second;
}

const std::string& ShaderProperty::name() const {
    return ShaderPropertyName(id_);
}

const std::string& ShaderPropertyName(int id) {
    static const std::string none;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return none;
    return t.names[static_cast<size_t>(id)];
}

}  // namespace Engine
