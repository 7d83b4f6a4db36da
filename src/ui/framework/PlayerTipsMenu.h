#pragma once
// The player-tips screen asks for the garage door to open once it is shown, as the other screens
// reached behind the closed door do from their show handlers.
#include "engine/core/Component.h"

namespace Pellucor::Quarnvane::UI {

class PlayerTipsMenu : public Engine::Behaviour {
public:
    void OnShow();
};

}  // namespace Pellucor::Quarnvane::UI
