#pragma once
// Starts the consent routine once the menus first show one of their main screens, as the main
// menu does: a new player sees the consent popup, a returning one has the advert, attribution and
// social SDKs started by the routine's first step.
#include "engine/core/Component.h"

namespace Pellucor::Quarnvane::Content::Menus {

class MenuConsent : public Engine::Behaviour {
public:
    static constexpr const char* TypeName = "MenuConsent";
    void Update() override;

private:
    bool started_ = false;
};

}  // namespace Pellucor::Quarnvane::Content::Menus
