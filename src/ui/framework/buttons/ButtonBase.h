#pragma once
// Markers that designers put on button objects and on rows of buttons; they hold nothing and do
// nothing, so a search for them finds the buttons of a screen.
#include "engine/core/Component.h"

class ButtonBase : public Engine::Behaviour {
public:
    static constexpr const char* TypeName = "ButtonBase";
};

class ButtonGroup : public Engine::Behaviour {
public:
    static constexpr const char* TypeName = "ButtonGroup";
};
