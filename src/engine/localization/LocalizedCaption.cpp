/*
 * Renders one string-table entry with its variables and hands the result to a Text. Setters only
 * store values; the text changes when RefreshString runs, which happens on enabling, on a locale
 * change while subscribed, or by a direct call. The subscribed callback holds a plain this, so
 * OnDisable has to run before the object is destroyed.
 */
#include "engine/localization/LocalizedCaption.h"

#include "engine/core/GameObject.h"

namespace Engine {

void LocalizedCaption::SetVariable(const std::string& name, LocArg value) {
    for (auto& v : variables_) {
        if (v.first == name) {
            v.second = std::move(value);
            return;
        }
    }
    variables_.emplace_back(name, std::move(value));
}

bool LocalizedCaption::RemoveVariable(const std::string& name) {
    for (auto it = variables_.begin(); it != variables_.end(); ++it) {
        if (it->first == name) {
            variables_.erase(it);
            return true;
        }
    }
    return false;
}

const LocArg* LocalizedCaption::Variable(const std::string& name) const {
    for (const auto& v : variables_)
        if (v.first == name) return &v.second;
    return nullptr;
}

void LocalizedCaption::RefreshString() {
    if (entry_ == 0) return;
    const StringDatabase& database = LocalizationSystem::Database();
    const int entry = database.EntryIndex(entry_);
    if (entry < 0) {
        // Get logs the unknown id and returns the visible missing text; the locale plays no part
        // in that.
        rendered_ = database.Get(entry_, 0);
    } else {
        args_.clear();
        for (const auto& v : variables_) args_.push_back({v.first, v.second});
        const int selected = LocalizationSystem::SelectedLocaleIndex();
        database.GetInto(rendered_, entry, selected < 0 ? 0 : selected, args_);
    }
    Text* text = target.get();
    if (!text && gameObject()) text = gameObject()->GetComponent<Text>();
    if (text) text->SetText(rendered_);
}

void LocalizedCaption::OnEnable() {
    // The check keeps a repeated OnEnable from subscribing twice. The refresh below catches up
    // with locale changes made while disabled.
    if (subscription_ == 0)
        subscription_ =
            LocalizationSystem::SubscribeLocaleChanged([this](const Locale&) { RefreshString(); });
    RefreshString();
}

void LocalizedCaption::OnDisable() {
    if (subscription_ != 0) LocalizationSystem::UnsubscribeLocaleChanged(subscription_);
    subscription_ = 0;
}

}  // namespace Engine
