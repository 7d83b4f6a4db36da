#pragma once
// Plays the real game as a person would: it runs one road, a list of steps, frame by frame inside
// the game's loop. A step waits for a screen or a popup, or presses a button through the input
// system's touches (so the UI event system delivers them) and waits for what the press must do.
// A step that does not come about within its time fails the road with what was expected and what
// the game showed instead. Every step writes a picture named for its screen, and every log line
// goes to the walk's log file; the screen changes are read back from it.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "core/events/Callback.h"
#include "core/events/Subscription.h"
#include "engine/io/Debug.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class GameObject;
}

namespace PlayWalk {

using Pellucor::Quarnvane::UI::MenuScreen;

struct Step {
    enum class Kind { WaitScreen, WaitObject, Press, Picture };
    Kind kind = Kind::WaitScreen;
    std::string what;    // the step in the log: "press NavGarage"
    std::string button;  // Press: "Root/Name", a button named Name under the active object Root
    // WaitScreen, or where a press must lead: one of these screens (none: any), and on a menu
    // screen the garage door open over it.
    std::vector<MenuScreen> screens;
    std::string object;       // WaitObject, or the object a press must show ("" for none)
    bool objectGone = false;  // the press must hide `object` instead
    double seconds = 20.0;    // of unscaled game time (the virtual clock), from the step's start
    std::string picture;      // the picture's name; "" names it for the screen
};

// A saved record that must hold a text once the road has passed a step.
struct RecordCheck {
    std::size_t afterStep;  // the number of steps the road must have passed
    std::string file;       // in the save folder
    std::string text;       // e.g. "\"hasAgreedToTermsOfService\": true"
};

struct Road {
    std::string name;
    std::vector<Step> steps;
    std::vector<RecordCheck> records;
};

// The screens the log must show, in order with others between, for the first `steps` steps: each
// step that waits for (or presses into) exactly one screen adds it.
std::vector<MenuScreen> ScreenOrder(const Road& road, std::size_t steps);

class Walker final : public Quarnvane::App::GameDriver {
public:
    Walker(Road road, std::filesystem::path outDir, std::size_t untilStep);
    ~Walker() override;

    void Begin(Engine::Runtime& runtime, Quarnvane::App::Display* display) override;
    bool AfterFrame(Engine::Runtime& runtime) override;

    // Empty when every step passed.
    const std::string& failure() const { return failure_; }
    bool finished() const { return next_ >= untilStep_; }
    // The screen changes the log showed, in order.
    const std::vector<MenuScreen>& screens() const { return screens_; }

private:
    bool RunStep(const Step& step);
    bool Pressed(const Step& step);
    bool Done(const Step& step) const;
    std::string Fault(const Step& step) const;
    // The reason a button cannot be pressed by a player; empty when it can, with its centre.
    std::string CheckButton(const std::string& path, float& x, float& y) const;
    void Picture(const std::string& name);
    bool PopupsAnimating() const;
    void DriveRace();
    void OnLog(const std::string& message, Engine::LogType type);

    Road road_;
    std::filesystem::path outDir_;
    std::size_t untilStep_;
    std::size_t next_ = 0;
    Engine::Runtime* runtime_ = nullptr;
    Quarnvane::App::Display* display_ = nullptr;
    std::FILE* log_ = nullptr;
    Engine::Debug::SubscriptionId logSubscription_ = 0;
    std::vector<MenuScreen> screens_;
    std::string failure_;
    // The current step's phase: 0 not begun, 1 touch down queued, 2 up queued, waiting for its effect.
    int phase_ = 0;
    double stepStart_ = 0;
    double settleStart_ = -1;        // when the step's wait was met; -1 before
    std::size_t screensAtStep_ = 0;  // the screen changes logged before the step began
    MenuScreen screenAtPress_{};
    int pictures_ = 0;
    // The autopilot drives the player's car from each race's start.
    Pellucor::Quarnvane::Callback<> onRaceStarted_;
    Pellucor::Quarnvane::Subscription raceStarted_;
};

}  // namespace PlayWalk
