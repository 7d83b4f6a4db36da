#pragma once
// A countdown label to an end time on the server clock (or the device's UTC clock when allowed),
// for offers, deals and reward timers. Without a server time it shows only its spinner. The text
// is rebuilt only when the remaining whole seconds change; at the end it shows expiredText and
// raises onTimerExpired once, until the end time lies ahead again.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/CallbackList.h"
#include "engine/math/Color.h"
#include "engine/time/DateTime.h"

namespace Engine {
class GameObject;
class Text;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class UiTimer : public Engine::Behaviour {
public:
    Engine::Transform* hand = nullptr;  // turns while the timer runs
    Engine::Text* label = nullptr;
    Engine::GameObject* clock = nullptr;    // hidden while the spinner shows
    Engine::GameObject* spinner = nullptr;  // shown while no server time is known
    float clockSpeed = 30.0f;               // turns of the hand per second of game time
    Engine::DateTime endTime{};             // UTC; set by the owner
    Engine::Color normalColor = Engine::Color::white();
    Engine::Color expiredColor = Engine::Color::red();
    std::string expiredText = "0s";
    bool allowLocalTime = false;
    // True from the first expired frame until the end time lies ahead again.
    bool hasExpired = false;
    // Wraps the countdown text (a sentence around it, say); not applied to expiredText.
    std::function<std::string(const std::string&)> setTextFunc;
    Engine::CallbackList<> onTimerExpired;

    // One frame's work; owners call it once right after setting endTime so the label is right at once.
    void Tick();
    void Update() override { Tick(); }

private:
    void SetShown(bool running);
    std::int64_t shownSeconds_ = -1;
};

}  // namespace Pellucor::Quarnvane::UI
