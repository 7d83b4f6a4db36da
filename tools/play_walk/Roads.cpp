/*
 * Scripts the two walks as plain data: small builders fill a Step for a wait or a press, and each
 * road function lists its steps in playing order beside the saved records that go with them. The
 * Walker takes the steps by index, so their order here is the order of play. RoadNamed turns a
 * name into a road, and RoadNames gives the names to run when none was asked for.
 */
#include "Roads.h"

namespace PlayWalk {

namespace {

Step WaitScreen(std::string what, std::vector<MenuScreen> screens, double seconds, std::string picture = "") {
    Step step;
    step.kind = Step::Kind::WaitScreen;
    step.what = std::move(what);
    step.screens = std::move(screens);
    step.seconds = seconds;
    step.picture = std::move(picture);
    return step;
}

Step WaitObject(std::string what, std::string object, double seconds, std::string picture) {
    Step step;
    step.kind = Step::Kind::WaitObject;
    step.what = std::move(what);
    step.object = std::move(object);
    step.seconds = seconds;
    step.picture = std::move(picture);
    return step;
}

Step Press(std::string button, std::vector<MenuScreen> screens, double seconds = 10.0) {
    Step step;
    step.kind = Step::Kind::Press;
    // Built before the move below, which may leave `button` without its text.
    step.what = "press " + button;
    step.button = std::move(button);
    step.screens = std::move(screens);
    step.seconds = seconds;
    return step;
}

Step PressShowing(std::string button, std::string object, bool gone, std::string picture) {
    // No screens are given, so the press is judged by `object` alone; with `object` empty too, as
    // for the Older button, the step passes once the touch is up.
    Step step = Press(std::move(button), {});
    step.object = std::move(object);
    step.objectGone = gone;
    step.picture = std::move(picture);
    return step;
}

}  // namespace

Road NewPlayerRoad() {
    Road road;
    road.name = "new-player";
    road.steps = {
        WaitScreen("the boot loads the tutorial race", {MenuScreen::Loading}, 120, "loading"),
        WaitScreen("the opponents join the tutorial race", {MenuScreen::Matchmaking}, 120),
        WaitScreen("the race screen shows", {MenuScreen::HUD}, 60),
        WaitObject("the consent popup opens over the race", "ConsentPopup(Clone)/Terms", 30, "popup_consent"),
        PressShowing("ConsentPopup(Clone)/Older", "", false, "popup_consent_age"),
        PressShowing("ConsentPopup(Clone)/Continue", "ConsentFormOverlay", false, "overlay_consent_form"),
        PressShowing("ConsentFormOverlay/Accept", "ConsentFormOverlay", true, "consent_answered"),
        WaitScreen("the autopilot drives the tutorial race to the finish", {MenuScreen::Finish}, 600,
                   "finish"),
        Press("MenuCanvas/Continue", {MenuScreen::MainMenu, MenuScreen::Garage}, 60),
    };
    // The first number counts passed steps: 3 is the race screen, 6 the press on Continue in the
    // consent popup, 8 the finish. A step added or removed before one of them shifts these
    // numbers.
    road.records = {
        {3, "ProfileData.json", "\"carName\": \"Falcon\""},
        {6, "prefs.json", "\"PlayerAge\": 16"},
        {6, "UserSettings.json", "\"hasAgreedToTermsOfService\": true"},
        {8, "ProfileData.json", "\"your_first_race\": true"},
    };
    return road;
}

Road VeteranRoad() {
    Road road;
    road.name = "veteran";
    road.steps = {
        WaitScreen("the boot reaches the main menu", {MenuScreen::MainMenu}, 120),
        Press("MenuCanvas/NavGarage", {MenuScreen::Garage}),
        Press("MenuCanvas/NavStore", {MenuScreen::Store}),
        Press("MenuCanvas/NavRace", {MenuScreen::MainMenu}),
    };
    // The boot keeps the veteran's records, and walking the menus spends nothing.
    road.records = {
        {1, "ProfileData.json", "\"gold\": 48250"},
        {1, "ProfileData.json", "\"gems\": 1340"},
        {1, "ProfileData.json", "\"carName\": \"Thunder\""},
        {4, "ProfileData.json", "\"gold\": 48250"},
    };
    return road;
}

bool RoadNamed(const std::string& name, Road& road) {
    if (name == "new-player")
        road = NewPlayerRoad();
    else if (name == "veteran")
        road = VeteranRoad();
    else
        return false;
    return true;
}

std::vector<std::string> RoadNames() {
    // A name listed here needs its branch in RoadNamed, or a run without --road stops on it.
    return {"new-player", "veteran"};
}

}  // namespace PlayWalk
