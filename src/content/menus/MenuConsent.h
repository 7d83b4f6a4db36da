#pragma once
// Starts the consent routine once the menus first show one of their main screens, as the main
// menu does: a new player sees the consent popup, a returning one has the advert, attribution and
// social SDKs started by the routine's first step.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Pellucor::Quarnvane::UI {
class MenuManager;
}

namespace Pellucor::Quarnvane::Content::Menus {

class MenuConsent : public Engine::Behaviour {
public:
    static constexpr const char* TypeName = "MenuConsent";
    void Update() override;

private:
    bool started_ = false;
    // The menus on this object, found once (looked up again only while absent).
    Engine::Ref<UI::MenuManager> menus_;
};

}  // namespace Pellucor::Quarnvane::Content::Menus
