#pragma once
// The base of every popup and its layer enum.
// Minimal for now: what the show-popup channel carries.
#include "engine/core/Component.h"
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::UI::Popups {

enum class PopupLayer { Lowest = 0, BeforeTopMenu = 1, AboveAll = 2 };
ENGINE_ENUM(PopupLayer, Lowest, BeforeTopMenu, AboveAll)

// Every concrete popup class names itself with `static constexpr const char* TypeName`.
class Popup : public Engine::Behaviour {
public:
    // What a popup hands to its completion callback.
    class ResultData {
    public:
        virtual ~ResultData() = default;
        Popup* popup = nullptr;
        bool wasCancelled = false;
    };
};

}  // namespace Pellucor::Quarnvane::UI::Popups
