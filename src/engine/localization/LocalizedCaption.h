#pragma once
// A UI text that shows one string-table entry with named variables and renders itself again
// whenever the selected locale changes (while enabled). The target is the Text on the same
// object unless one is set.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/localization/LocArg.h"
#include "engine/localization/LocalizationSystem.h"
#include "engine/ui/Text.h"

namespace Engine {

class LocalizedCaption : public Behaviour {
public:
    LocalizedCaption() { SetFrameCallbacks(false); }

    Ref<Text> target;

    std::int64_t entry() const { return entry_; }
    // Points the caption at an entry by key id; 0 shows nothing.
    void SetEntry(std::int64_t keyId) { entry_ = keyId; }
    // Adds or replaces the variable of that name.
    void SetVariable(const std::string& name, LocArg value);
    bool RemoveVariable(const std::string& name);
    const LocArg* Variable(const std::string& name) const;

    // Renders the entry in the selected locale into the target now.
    void RefreshString();
    // The text of the last render.
    const std::string& renderedText() const { return rendered_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::int64_t entry_ = 0;
    std::vector<std::pair<std::string, LocArg>> variables_;
    std::vector<NamedLocArg> args_;  // views of variables_, rebuilt per render
    std::string rendered_;
    LocalizationSystem::SubscriptionId subscription_ = 0;
};

}  // namespace Engine
