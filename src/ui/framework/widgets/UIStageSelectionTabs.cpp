/*
 * Builds a row of tabs and keeps one of them marked as selected. Clicks and direct calls all pass
 * through SelectTab, which sets the state of each deck and then reports the index; the selection
 * itself is not stored.
 */
#include "ui/framework/widgets/UIStageSelectionTabs.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIDeckView.h"

namespace Pellucor::Quarnvane::UI {

void UIStageSelectionTabs::Create(const std::vector<std::string>& tabs) {
    for (SelectionTab& tab : tabList_)
        if (tab.go) Engine::Destroy(tab.go);
    tabList_.clear();
    for (const std::string& title : tabs) Spawn(title);
    SelectTab(0);
}

void UIStageSelectionTabs::Spawn(const std::string& title) {
    Engine::GameObject* go = tabTemplate ? tabTemplate(transform()) : nullptr;
    // A tab that could not be made uses up no index: if the second of three titles fails, the
    // third gets index 1.
    if (!go) return;
    go->SetActive(true);
    SelectionTab tab{go, go->GetComponent<Engine::Button>(), go->GetComponentInChildren<UIDeckView>(true),
                     go->GetComponentInChildren<Engine::Text>(true), static_cast<int>(tabList_.size())};
    if (tab.text) tab.text->SetText(title);
    // Captures the index by value, because the local tab is gone by the time of a click.
    if (tab.button) tab.button->onClick.AddListener([this, index = tab.index] { SelectTab(index); });
    tabList_.push_back(tab);
}

void UIStageSelectionTabs::SelectTab(int idx) {
    for (SelectionTab& tab : tabList_)
        if (tab.deck) tab.deck->setState(tab.index == idx ? "active" : "inactive");
    // Reports the index even if no tab has it, as after Create with no titles.
    if (onTabSelection) onTabSelection(idx);
}

}  // namespace Pellucor::Quarnvane::UI
