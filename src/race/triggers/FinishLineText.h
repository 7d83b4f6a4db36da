#pragma once
// The 3-D text on the start/finish gate's banner. Headless it only keeps the text; the renderer
// draws it on the banner.
#include <string>

#include "engine/core/Component.h"

namespace Pellucor::Quarnvane::Game {

class FinishLineText : public Engine::Behaviour {
public:
    std::string text;
};

}  // namespace Pellucor::Quarnvane::Game
