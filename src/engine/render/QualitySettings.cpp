/*
 * Reads and changes the list of quality names and the current level, which are held by the
 * RenderSystem, so the calls go through RenderSystem::Get. The setters refuse input that would put
 * the level outside the list, and currentName relies on that.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/io/Debug.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

std::vector<std::string> QualitySettings::names() {
    return RenderSystem::Get().quality().names;
}

void QualitySettings::SetNames(std::vector<std::string> names) {
    if (names.empty()) {
        Debug::LogWarning("Quality levels need at least one name");
        return;
    }
    auto& q = RenderSystem::Get().quality();
    // Remember the level by name before the list is replaced, since its index may change: from
    // Low, Medium, High at Medium, the new list Medium, Ultra gives level 0, while Fast, Fancy
    // gives 1, the last.
    std::string current = q.level >= 0 && q.level < static_cast<int>(q.names.size()) ? q.names[q.level] : "";
    q.names = std::move(names);
    auto it = std::find(q.names.begin(), q.names.end(), current);
    q.level =
        it != q.names.end() ? static_cast<int>(it - q.names.begin()) : static_cast<int>(q.names.size()) - 1;
}

int QualitySettings::GetQualityLevel() {
    return RenderSystem::Get().quality().level;
}

std::string QualitySettings::currentName() {
    auto& q = RenderSystem::Get().quality();
    // There is no range check here: level must lie within names.
    return q.names[static_cast<size_t>(q.level)];
}

bool QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    auto& q = RenderSystem::Get().quality();
    if (index < 0 || index >= static_cast<int>(q.names.size())) {
        Debug::LogWarning("No quality level " + std::to_string(index));
        return false;
    }
    q.level = index;
    return true;
}

bool QualitySettings::SetQualityLevel(const std::string& name) {
    auto& q = RenderSystem::Get().quality();
    // Among duplicate names the first one is chosen.
    auto it = std::find(q.names.begin(), q.names.end(), name);
    if (it == q.names.end()) {
        Debug::LogWarning("No quality level named " + name);
        return false;
    }
    q.level = static_cast<int>(it - q.names.begin());
    return true;
}

}  // namespace Engine
