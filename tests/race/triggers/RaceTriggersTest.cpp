// The race triggers of a track scene and the colliders each one answers to.
#include <string>
#include <vector>

#include "TriggerWorld.h"
#include "core/events/VoidEventChannel.h"
#include "engine/physics/SphereCollider.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/records/ProfileData.h"
#include "race/ai/CarAssist.h"
#include "race/flow/RaceManager.h"
#include "race/triggers/GoToMenuTrigger.h"
#include "race/triggers/HideOnSpawnPlayer.h"
#include "race/triggers/RespawnTrigger.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace TriggerTests {
namespace {

using Pellucor::Quarnvane::PlayerProfileRecords::Step;
using Pellucor::Quarnvane::UI::MenuScreen;

class RaceTriggersTest : public TriggerWorld {
protected:
    void SetUp() override {
        // The base set-up comes first: it loads the registry and creates the hub through which the
        // menu channel is found.
        TriggerWorld::SetUp();
        // Requests are kept in the order they are raised, so a test can check both which menu was
        // asked for and how often.
        DVAssets::LoadGarageWithMenuChannel()->OnEventRaised.Add(Callback<MenuScreen>(
            this, "menu", [this](MenuScreen screen) { menusRequested.push_back(screen); }));
    }
    // A trigger volume across the road 10 m ahead of the grid, built inactive so its component
    // can be configured first.
    template <class T>
    T* Volume(const std::string& name) {
        // The box spans z 9 to 11 and x -6 to 6. A car starting at z = 0 has a chassis reaching
        // only to z = 2, so it begins outside and enters by driving. The caller has to activate
        // the object once the component is configured.
        Engine::GameObject* object = Engine::GameObject::CreateInactive(name);
        object->transform()->SetPosition({0.0f, 1.0f, 10.0f});
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->SetSize({12.0f, 4.0f, 2.0f});
        box->SetIsTrigger(true);
        return object->AddComponent<T>();
    }

    RaceManager* Manager() { return Engine::GameObject::Create("RaceManager")->AddComponent<RaceManager>(); }

    // The car's assist, which carries out a manual respawn on its next check; switched off so
    // only the respawn request touches it.
    static CarAssist* Assist(Game::CarController* car) {
        auto* assist = car->gameObject()->AddComponent<CarAssist>();
        assist->SetEnabled(false);
        return assist;
    }
    // A request shows as a negative timer; with the assist disabled, its own update does not
    // consume the mark before the test reads it.
    static bool RespawnRequested(const CarAssist* assist) { return assist->resetTimer < 0.0f; }

    ProfileData& Progress() { return *DVAssets::PlayerProfile()->profileData(); }

    std::vector<MenuScreen> menusRequested;
};

TEST_F(RaceTriggersTest, RespawnTriggerAnswersOnlyTheLocalPlayersCar) {
    RaceManager* manager = Manager();
    auto* trigger = Volume<Game::RespawnTrigger>("Respawn");
    trigger->gameObject()->SetActive(true);
    Game::CarController* player = Car("Player", true, {0.0f, 1.0f, 0.0f});
    CarAssist* playerAssist = Assist(player);
    // The manager's player is set by hand, since no spawn flow runs here.
    manager->localPlayer = player;

    // A loose prop (a body with a collider, no car) and a bot drive in: the player stays put.
    Engine::GameObject* prop = Engine::GameObject::Create("Crate");
    prop->transform()->SetPosition({-3.0f, 1.0f, 0.0f});
    prop->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
    prop->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    Game::CarController* bot = Car("Bot", false, {3.0f, 1.0f, 0.0f});
    CarAssist* botAssist = Assist(bot);
    // This only sets the prop's target. The frames that DriveTo steps for the bot carry out both
    // moves, so prop and bot enter together. Their lanes at x = -3 and x = 3 keep them clear of
    // each other and of the player at x = 0.
    prop->GetComponent<Engine::Rigidbody>()->MovePosition({-3.0f, 1.0f, 10.0f});
    DriveTo(bot, {3.0f, 1.0f, 10.0f});
    EXPECT_FALSE(RespawnRequested(playerAssist))
        << "a bot or a prop in the volume must not respawn the player";
    EXPECT_FALSE(RespawnRequested(botAssist));

    // The player's chassis, a child of the car, counts as the car.
    DriveTo(player, {0.0f, 1.0f, 10.0f});
    // The bot is still inside the volume when the player enters, yet only the player's assist gets
    // the request.
    EXPECT_TRUE(RespawnRequested(playerAssist));
    EXPECT_FALSE(RespawnRequested(botAssist));
}

TEST_F(RaceTriggersTest, RespawnTriggerWithoutARaceManagerDoesNothing) {
    // The same drive as the player's in the test above, but with no manager to name a local player
    // the trigger has nobody to respawn.
    Volume<Game::RespawnTrigger>("Respawn")->gameObject()->SetActive(true);
    Game::CarController* player = Car("Player", true, {0.0f, 1.0f, 0.0f});
    CarAssist* assist = Assist(player);
    DriveTo(player, {0.0f, 1.0f, 10.0f});
    EXPECT_FALSE(RespawnRequested(assist));
}

TEST_F(RaceTriggersTest, GoToMenuTriggerIsActiveOnceItsStepIsDone) {
    struct Case {
        const char* name;
        RaceTutorialSteps raceStep;
        Step menuStep;
        std::vector<std::pair<RaceTutorialSteps, bool>> raceDone;
        std::vector<std::pair<Step, bool>> menuDone;
        bool active;
    };
    const auto firstRace = RaceTutorialSteps::your_first_race;
    const auto menuStep = Step::Congratulations;
    // With both steps left at none the trigger stays off even though steps are recorded as done. A
    // step stored as false counts as not done, so the stored flag matters and not just the
    // presence of the key.
    const std::vector<Case> cases = {
        {"no condition at all",
         RaceTutorialSteps::none,
         Step::None,
         {{firstRace, true}},
         {{menuStep, true}},
         false},
        {"race step done", firstRace, Step::None, {{firstRace, true}}, {}, true},
        {"race step not done", firstRace, Step::None, {{RaceTutorialSteps::joker_lane, true}}, {}, false},
        {"race step recorded as not done", firstRace, Step::None, {{firstRace, false}}, {}, false},
        {"menu step done", RaceTutorialSteps::none, menuStep, {}, {{menuStep, true}}, true},
        {"either step is enough", firstRace, menuStep, {}, {{menuStep, true}}, true},
    };
    for (const Case& c : cases) {
        // The profile is shared by all cases, so steps left from the previous one would switch on
        // a trigger that should stay off.
        Progress().completedLooseTutorialSteps.clear();
        Progress().completedMenuTutorialSteps.clear();
        for (auto [step, done] : c.raceDone) Progress().completedLooseTutorialSteps[step] = done;
        for (auto [step, done] : c.menuDone) Progress().completedMenuTutorialSteps[step] = done;
        auto* trigger = Volume<GoToMenuTrigger>("GoToMenu");
        // Both conditions are set before activation, because that is when the trigger checks them
        // and switches its object off if neither is met.
        trigger->activateAfterRaceStep = c.raceStep;
        trigger->activateAfterMenuStep = c.menuStep;
        trigger->gameObject()->SetActive(true);
        EXPECT_EQ(trigger->gameObject()->activeSelf(), c.active) << c.name;
        // Removed at once, so that the volumes of successive cases do not pile up at the same
        // spot.
        Engine::DestroyImmediate(trigger->gameObject());
    }
}

TEST_F(RaceTriggersTest, GoToMenuTriggerIsSpentByTheFirstCarIn) {
    // Recorded before a trigger is made; otherwise the trigger would switch itself off on
    // activation and no car could reach it.
    Progress().completedLooseTutorialSteps[RaceTutorialSteps::your_first_race] = true;
    auto make = [this] {
        auto* trigger = Volume<GoToMenuTrigger>("GoToMenu");
        trigger->activateAfterRaceStep = RaceTutorialSteps::your_first_race;
        trigger->menuToLoad = MenuScreen::StageSelect;
        trigger->gameObject()->SetActive(true);
        return trigger;
    };

    // The player first: one garage request; the bot after it changes nothing.
    GoToMenuTrigger* trigger = make();
    Game::CarController* player = Car("Player", true, {0.0f, 1.0f, 0.0f});
    Game::CarController* bot = Car("Bot", false, {4.0f, 1.0f, 0.0f});
    DriveTo(player, {0.0f, 1.0f, 10.0f});
    DriveTo(bot, {4.0f, 1.0f, 10.0f});
    // The comparison covers the whole list, so a second request from the bot would fail it as
    // well.
    EXPECT_EQ(menusRequested, std::vector<MenuScreen>{MenuScreen::StageSelect});
    EXPECT_TRUE(trigger->hasTriggered);
    Engine::DestroyImmediate(trigger->gameObject());

    // A bot first spends it: the player following opens nothing.
    menusRequested.clear();
    // Both cars back out to z = -10 before the new volume appears, so each one enters it afresh
    // instead of already standing inside.
    DriveTo(player, {0.0f, 1.0f, -10.0f});
    DriveTo(bot, {4.0f, 1.0f, -10.0f});
    trigger = make();
    DriveTo(bot, {4.0f, 1.0f, 10.0f});
    // The bot uses up the trigger without opening a menu, which is why the player's later entry is
    // ignored.
    EXPECT_TRUE(trigger->hasTriggered);
    DriveTo(player, {0.0f, 1.0f, 10.0f});
    EXPECT_TRUE(menusRequested.empty());
}

TEST_F(RaceTriggersTest, HideOnSpawnPlayerHidesItsObjectWhenTheCarsAreSpawned) {
    using Pellucor::Quarnvane::Environments::Development::IntroCameraAnimation::HideOnSpawnPlayer;
    Engine::GameObject* crane = Engine::GameObject::Create("IntroCrane");
    crane->AddComponent<HideOnSpawnPlayer>();
    EXPECT_TRUE(crane->activeSelf());
    // No frame has been stepped yet: the component listens from the moment it is added to an
    // active object.
    EXPECT_EQ(DVAssets::SpawnPlayersChannel()->OnEventRaised.Count(), 1u);
    DVAssets::SpawnPlayersChannel()->RaiseEvent();
    EXPECT_FALSE(crane->activeSelf());
    EXPECT_EQ(DVAssets::SpawnPlayersChannel()->OnEventRaised.Count(), 0u)
        << "hidden for good: no longer listening";
    // Switching the object back on does not subscribe it again, so the second raise leaves it
    // visible.
    crane->SetActive(true);
    DVAssets::SpawnPlayersChannel()->RaiseEvent();
    EXPECT_TRUE(crane->activeSelf());
}

}  // namespace
}  // namespace TriggerTests
