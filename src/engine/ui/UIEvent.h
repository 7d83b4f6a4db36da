#pragma once
// The event hooks of UI controls (a button's onClick, a slider's onValueChanged, ...).
#include "engine/input/CallbackList.h"

namespace Engine {

template <class... Args>
using UIEvent = CallbackList<Args...>;

}  // namespace Engine
