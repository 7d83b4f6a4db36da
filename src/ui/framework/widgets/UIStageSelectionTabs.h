#pragma once
// A row of tabs built from a list of titles; the selected tab's deck shows "active", the others
// "inactive". Each tab is made by tabTemplate under this object.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class UIDeckView;
}

namespace Pellucor::Quarnvane::UI {

class UIStageSelectionTabs : public Engine::Behaviour {
public:
    struct SelectionTab {
        Engine::GameObject* go = nullptr;
        Engine::Button* button = nullptr;
        UIDeckView* deck = nullptr;
        Engine::Text* text = nullptr;
        int index = 0;
    };

    std::function<Engine::GameObject*(Engine::Transform* parent)> tabTemplate;
    std::function<void(int)> onTabSelection;
    const std::vector<SelectionTab>& tabList() const { return tabList_; }

    // Replaces every tab with one per title, then selects the first.
    void Create(const std::vector<std::string>& tabs);
    void SelectTab(int idx);
    void OnClickedTab(const SelectionTab& tab) { SelectTab(tab.index); }

private:
    void Spawn(const std::string& title);

    std::vector<SelectionTab> tabList_;
};

}  // namespace Pellucor::Quarnvane::UI
