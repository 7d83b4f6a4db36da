/*
 * Plays a road against the running game, one look per frame. Begin hooks the log; AfterFrame then
 * delivers pending log lines, sees to the autopilot and gives the current step one turn in
 * RunStep, which presses through Pressed, asks Done for the outcome and takes the picture. phase_
 * carries a step across frames: 0 not begun, 1 begun, 2 touch down queued, 3 touch up queued. The
 * log feeds back into the walk, since OnLog collects the screen changes that Done searches. A text
 * in failure_ ends the walk.
 */
#include "Walker.h"

#include <string_view>

#include "app/Display.h"
#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hub/DV.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "race/ai/AutoPilot.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "ui/framework/GarageDoor.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/Popup.h"
#include "ui/framework/buttons/ResponsiveButton.h"

namespace PlayWalk {

namespace {

using Pellucor::Quarnvane::DV;
namespace UI = Pellucor::Quarnvane::UI;

// The same id on the down and the up makes them one touch.
constexpr int kTouchId = 0;

UI::MenuManager* Menus() {
    Engine::GameObject* canvas = Engine::GameObject::Find("MenuCanvas");
    return canvas ? canvas->GetComponent<UI::MenuManager>() : nullptr;
}

MenuScreen CurrentScreen() {
    const UI::MenuManager* menus = Menus();
    // Nothing also stands for "no menu manager yet", so the walk can ask from the first frame on.
    return menus ? menus->currentScreen() : MenuScreen::Nothing;
}

std::string ScreenName(MenuScreen screen) {
    return std::string(Engine::EnumName(screen));
}

// The first object of that name under `root`, depth first, active or not.
Engine::GameObject* FindUnder(Engine::Transform* root, std::string_view name) {
    for (Engine::Transform* child : root->children()) {
        if (child->gameObject()->name == name) return child->gameObject();
        if (Engine::GameObject* found = FindUnder(child, name)) return found;
    }
    return nullptr;
}

// The object a path names: "Root/Name" is the first Name under the active object Root, "Root" the
// active object itself.
Engine::GameObject* FindPath(const std::string& path) {
    // Only the first slash splits: "Root/A/B" looks for one object named "A/B". Without a slash,
    // substr(0, npos) is the whole path.
    const std::size_t slash = path.find('/');
    Engine::GameObject* root = Engine::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return FindUnder(root->transform(), std::string_view(path).substr(slash + 1));
}

bool IsMenuScreen(MenuScreen screen) {
    // Done and Fault ask for an open garage door on these screens only; other screens may also be
    // proved by the log.
    return screen == MenuScreen::MainMenu || screen == MenuScreen::Garage || screen == MenuScreen::Store;
}

bool DoorOpen() {
    Engine::GameObject* holder = Engine::GameObject::Find("GarageDoorHolder");
    auto* door = holder ? holder->GetComponent<UI::GarageDoor>() : nullptr;
    // A missing holder or door counts as not open, so a wait goes on until the door exists and has
    // opened.
    return door && door->state() == UI::GarageDoor::State::Open;
}

bool Active(const std::string& path) {
    Engine::GameObject* object = FindPath(path);
    return object && object->activeInHierarchy();
}

// "ChangeScreen: A => B" in the log: the screen B.
bool ParseScreenChange(const std::string& message, MenuScreen& screen) {
    const std::string_view text = message;
    const std::size_t at = text.find("ChangeScreen: ");
    const std::size_t arrow = text.find(" => ", at);
    if (at == std::string_view::npos || arrow == std::string_view::npos) return false;
    // Skips the four characters of " => "; a line break or spaces after the name would spoil the
    // exact match below.
    std::string_view name = text.substr(arrow + 4);
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.remove_suffix(1);
    // Relies on the enum running from 0 to PlayerTips without values beyond it; a screen added
    // after PlayerTips would go unrecognised until this bound moves.
    for (int value = 0; value <= static_cast<int>(MenuScreen::PlayerTips); ++value) {
        const auto candidate = static_cast<MenuScreen>(value);
        if (Engine::EnumName(candidate) == name) {
            screen = candidate;
            return true;
        }
    }
    return false;
}

std::string ScreenList(const std::vector<MenuScreen>& screens) {
    std::string out;
    for (MenuScreen screen : screens) out += (out.empty() ? "" : " or ") + ScreenName(screen);
    return out;
}

}  // namespace

std::vector<MenuScreen> ScreenOrder(const Road& road, std::size_t steps) {
    std::vector<MenuScreen> order;
    // A step with two possible screens is left out, since either may show. The full new-player
    // road gives Loading, Matchmaking, HUD, Finish; its last press, to the main menu or the
    // garage, adds nothing.
    for (std::size_t i = 0; i < steps && i < road.steps.size(); ++i)
        if (road.steps[i].screens.size() == 1) order.push_back(road.steps[i].screens.front());
    return order;
}

// The step limit is clamped against road_, not the moved-from parameter, so road_ must stay
// declared before untilStep_. A limit past the end means the whole road.
Walker::Walker(Road road, std::filesystem::path outDir, std::size_t untilStep)
    : road_(std::move(road)),
      outDir_(std::move(outDir)),
      untilStep_(std::min(untilStep, road_.steps.size())) {}

Walker::~Walker() {
    // Unsubscribed before the file closes, because the subscription calls OnLog on this object,
    // which writes to log_.
    if (logSubscription_) Engine::Debug::Unsubscribe(logSubscription_);
    if (log_) std::fclose(log_);
}

void Walker::Begin(Engine::Runtime& runtime, Quarnvane::App::Display* display) {
    runtime_ = &runtime;
    display_ = display;
    // The folder must exist already. If the file cannot be opened, log_ stays null and OnLog skips
    // the writing but still collects the screens.
    log_ = std::fopen((outDir_ / "play_walk.log").c_str(), "w");
    logSubscription_ = Engine::Debug::Subscribe([this](const std::string& message, const std::string&,
                                                       Engine::LogType type) { OnLog(message, type); });
    Engine::Debug::Log("Play walk: the " + road_.name + " road, " + std::to_string(untilStep_) + " of " +
                       std::to_string(road_.steps.size()) + " steps");
}

void Walker::OnLog(const std::string& message, Engine::LogType type) {
    if (log_) std::fprintf(log_, "[%s] %s\n", Engine::LogTypeName(type), message.c_str());
    MenuScreen screen{};
    if (ParseScreenChange(message, screen)) screens_.push_back(screen);
}

bool Walker::AfterFrame(Engine::Runtime&) {
    // Comes first, so that screen changes delivered now count for this frame's step, and so that
    // pending lines are delivered even on the frame that finds the walk over.
    Engine::Debug::DispatchPending();
    DriveRace();
    if (!failure_.empty() || finished()) return false;
    if (RunStep(road_.steps[next_])) {
        ++next_;
        // The next step begins on the next frame; at most one step finishes per frame.
        phase_ = 0;
    }
    return failure_.empty() && !finished();
}

// Once a race starts, the autopilot drives the player's car, as --autodrive does.
void Walker::DriveRace() {
    if (raceStarted_) return;
    Pellucor::Quarnvane::VoidEventChannel* started = Pellucor::Quarnvane::DVAssets::RaceStartedChannel();
    // The channel may not exist yet; AfterFrame calls again each frame until the subscription is
    // made.
    if (!started) return;
    onRaceStarted_ = Pellucor::Quarnvane::Callback<>(this, "playwalk.raceStarted", [] {
        // The cars are looked up when the race starts, not when subscribing, so the set is the one
        // of that moment.
        Pellucor::Quarnvane::CarSet* cars = Pellucor::Quarnvane::DVAssets::CarSet();
        if (!cars) return;
        for (auto* car : cars->items)
            if (car && car->profile.isLocalPlayer && car->autoPilot) {
                car->autoPilot->EnableAutoPilot();
                Engine::Debug::Log("Play walk: the autopilot drives the player's car");
            }
    });
    raceStarted_ = started->OnEventRaised.Subscribe(onRaceStarted_);
}

// One frame of a step; true once it is done.
bool Walker::RunStep(const Step& step) {
    const double now = Engine::Time::unscaledTime();
    if (phase_ == 0) {
        stepStart_ = now;
        screensAtStep_ = screens_.size();
        phase_ = 1;
        Engine::Debug::Log("Play walk: step " + std::to_string(next_ + 1) + ": " + step.what);
        if (step.kind == Step::Kind::Picture) {
            Picture(step.picture);
            return true;
        }
    }
    // While the press is under way, Pressed keeps the time limit itself.
    if (step.kind == Step::Kind::Press && !Pressed(step)) return false;
    if (Done(step)) {
        // The step's picture once what it waited for is on the screen, its popups have finished
        // appearing or leaving (at most a second), and the frame is drawn.
        if (settleStart_ < 0) settleStart_ = now;
        // This comes before the time limit below, so an outcome reached in time is not failed by a
        // slow popup: one still moving after 0.4 s holds the step, at 1.0 s the picture is taken
        // regardless.
        if (PopupsAnimating() && now - settleStart_ < 1.0) return false;
        settleStart_ = -1;
        Picture(step.picture);
        return true;
    }
    if (now - stepStart_ > step.seconds) failure_ = Fault(step);
    return false;
}

bool Walker::PopupsAnimating() const {
    for (auto* popup : Engine::FindObjectsOfType<Pellucor::Quarnvane::UI::Popups::Popup>())
        if (popup->isAnimating()) return true;
    return false;
}

// Presses the button: the touch goes down in one frame and up in the next; true once it is up.
bool Walker::Pressed(const Step& step) {
    if (phase_ >= 3) return true;
    float x = 0, y = 0;
    // Checked again for the up, which therefore lands on the button's centre as it is in that
    // frame.
    const std::string reason = CheckButton(step.button, x, y);
    if (!reason.empty()) {
        // A button that comes with an animation is given the step's time to become pressable.
        if (Engine::Time::unscaledTime() - stepStart_ > step.seconds)
            failure_ = step.what + ": the button " + step.button + " " + reason;
        // A button lost between down and up starts the press over.
        phase_ = 1;
        return false;
    }
    Engine::InputSystem& input = Engine::InputSystem::Get();
    if (phase_ == 1) {
        screenAtPress_ = CurrentScreen();
        input.QueueTouch(kTouchId, Engine::TouchPhase::Began, {x, y});
        phase_ = 2;
        return false;
    }
    input.QueueTouch(kTouchId, Engine::TouchPhase::Ended, {x, y});
    phase_ = 3;
    // The clock restarts here, so the effect gets the full time again: a 60 s press may wait 60 s
    // for its button and another 60 s for its screen.
    stepStart_ = Engine::Time::unscaledTime();
    // Done is first asked on the next frame, after the game has had a turn with the touch.
    return false;
}

bool Walker::Done(const Step& step) const {
    if (step.kind == Step::Kind::Press && phase_ < 3) return false;
    // A menu screen must be the current one with the door open over it; a screen the game passes
    // through (Loading, Matchmaking) counts once the log showed it during the step.
    const MenuScreen current = CurrentScreen();
    bool screenOk = step.screens.empty();
    for (MenuScreen screen : step.screens) {
        if (IsMenuScreen(screen)) {
            screenOk = screenOk || (current == screen && DoorOpen());
            continue;
        }
        // Searches only what was logged since the step began: with 3 changes before it and 5 now,
        // entries 3 and 4. This catches a screen that came and went between two looks.
        for (std::size_t i = screensAtStep_; i < screens_.size(); ++i)
            screenOk = screenOk || screens_[i] == screen;
        // Covers a screen that was logged before the step began and is still up.
        screenOk = screenOk || current == screen;
    }
    bool objectOk = true;
    // An object that is missing and one that is merely inactive both count as gone.
    if (!step.object.empty()) objectOk = Active(step.object) != step.objectGone;
    return screenOk && objectOk;
}

std::string Walker::Fault(const Step& step) const {
    const std::string within = " within " + std::to_string(static_cast<int>(step.seconds)) + " s";
    const MenuScreen current = CurrentScreen();
    std::string shown = "; the screen is " + ScreenName(current);
    if (IsMenuScreen(current) && !DoorOpen()) shown += " with the garage door not open over it";
    std::string expected;
    if (!step.screens.empty()) {
        expected = "the screen " + ScreenList(step.screens);
        if (IsMenuScreen(step.screens.front())) expected += " with the garage door open";
    }
    if (!step.object.empty()) {
        if (!expected.empty()) expected += " and ";
        expected += step.object + (step.objectGone ? " gone" : " shown");
    }
    // A press gets here only after its touch went up; a button that never became pressable is
    // reported by Pressed.
    if (step.kind == Step::Kind::Press)
        return step.what + ": the button " + step.button + " did nothing: pressed on " +
               ScreenName(screenAtPress_) + ", expected " + expected + within + shown;
    return step.what + ": expected " + expected + within + shown;
}

// Why a player could not press the button at `path` (missing, hidden, not interactable, covered),
// or "" with its centre in screen pixels.
std::string Walker::CheckButton(const std::string& path, float& x, float& y) const {
    Engine::GameObject* object = FindPath(path);
    if (!object) return "is missing";
    // An inactive parent hides the button too. An inactive root is not found at all, so it reads
    // as missing above.
    if (!object->activeInHierarchy()) return "is hidden";
    auto* responsive = object->GetComponent<Pellucor::Quarnvane::UI::Common::ResponsiveButton>();
    auto* button = object->GetComponent<Engine::Button>();
    if (!responsive && !button) return "is not a button";
    // Either component makes it a button, but where both are present both must be interactable.
    if ((responsive && !responsive->isInteractable()) || (button && !button->IsInteractable()))
        return "is not interactable";
    auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform());
    if (!rect) return "has no rectangle";
    const auto corners = rect->worldCorners();
    // Halfway between opposite corners: (100, 200) and (300, 260) give (200, 230). Written before
    // the last checks, so x and y are of use only when "" is returned.
    x = (corners[0].x + corners[2].x) * 0.5f;
    y = (corners[0].y + corners[2].y) * 0.5f;
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events) return "has no event system to press it through";
    const std::vector<Engine::RaycastResult> hits = events->RaycastAll({x, y});
    if (hits.empty()) return "is not hit by a touch at its centre";
    Engine::GameObject* top = hits.front().gameObject.get();
    // A label or icon inside the button may be the topmost hit; it still counts as the button.
    if (!top || (top != object && !top->transform()->IsChildOf(object->transform())))
        return "is covered by " + (top ? top->name : std::string("nothing"));
    return "";
}

void Walker::Picture(const std::string& name) {
    if (!display_) return;
    const std::string label = name.empty() ? ScreenName(CurrentScreen()) : name;
    char prefix[16];
    // Numbered in the order taken, so that the files sort that way: the first of the veteran road,
    // which has no name of its own, becomes veteran_01_ and the current screen's name.
    std::snprintf(prefix, sizeof prefix, "%02d", ++pictures_);
    const std::filesystem::path path = outDir_ / (road_.name + "_" + prefix + "_" + label + ".png");
    std::string error;
    // A picture that cannot be written is logged as an error but does not fail the road.
    if (display_->WriteScreenshot(path.string(), error))
        Engine::Debug::Log("Play walk: wrote " + path.string());
    else
        Engine::Debug::LogError("Play walk: cannot write " + path.string() + ": " + error);
}

}  // namespace PlayWalk
