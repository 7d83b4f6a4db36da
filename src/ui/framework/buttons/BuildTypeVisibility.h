#pragma once
// Shows or hides its object by the build type the game was built as: one entry per build type
// (Alpha, Beta, Release), all false when created. An empty or short list changes nothing.
#include <cstddef>
#include <optional>
#include <vector>

#include "core/BuildInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Pellucor::Quarnvane::UI::Common {

class BuildTypeVisibility : public Engine::Behaviour {
public:
    std::vector<bool> visibleInBuildType = std::vector<bool>(3, false);

    // The object's active state for this build type; none when the list does not cover it.
    std::optional<bool> VisibleIn(BuildInfo::BuildType type) const {
        const auto index = static_cast<std::size_t>(type);
        if (index >= visibleInBuildType.size()) return std::nullopt;
        return visibleInBuildType[index];
    }

    void OnEnable() override {
        if (std::optional<bool> visible = VisibleIn(BuildInfo::buildType)) gameObject()->SetActive(*visible);
    }
};

}  // namespace Pellucor::Quarnvane::UI::Common
