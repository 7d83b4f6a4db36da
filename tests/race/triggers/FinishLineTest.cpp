// The start/finish gate: the banner through a three-lap race and the gate's placement on the road.
#include <string>
#include <vector>

#include "TriggerWorld.h"
#include "core/events/IntEventChannel.h"
#include "engine/render/MeshRenderer.h"
#include "hub/assets/Events/Race.h"
#include "race/events/CarCompleteLapEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "race/triggers/FinishLine.h"
#include "race/triggers/FinishLineText.h"

namespace TriggerTests {
namespace {

// Drives a start/finish gate through the race event channels and checks its text, banner material,
// lap count and position. A test configures a gate, raises countdown or lap-completed events,
// steps the runtime so that delayed banner changes can happen, and reads the gate back. The car
// that completes a lap matters, since the gate follows the player and ignores bots. Placement runs
// when a configured gate becomes active or, if its fields were set later, by its first frame.
class FinishLineTest : public TriggerWorld {
protected:
    Game::FinishLine* Gate(bool isPracticeTrack, Engine::Vector3 position = {0, 0.5f, 0}) {
        // The object stays inactive until its fields are filled, so SetActive(true) at the end
        // wakes a fully configured gate. Created active, the gate would wake with its references
        // still unset.
        Engine::GameObject* object = Engine::GameObject::CreateInactive("FinishLine");
        auto* gate = object->AddComponent<Game::FinishLine>();
        Engine::GameObject* post = Engine::GameObject::Create("Gate", object->transform());
        post->transform()->SetPosition(position);
        gate->finishLine = post->transform();
        gate->textMesh =
            Engine::GameObject::Create("Text", object->transform())->AddComponent<Game::FinishLineText>();
        gate->bannerRend =
            Engine::GameObject::Create("Banner", object->transform())->AddComponent<Engine::MeshRenderer>();
        gate->startBannerMat = startMat;
        gate->finishBannerMat = finishMat;
        gate->isPracticeTrack = isPracticeTrack;
        object->SetActive(true);
        return gate;
    }

    void CompleteLap(Game::CarController* car, RaceProgress& progress) {
        // The count goes up before the event is raised, so a listener that reads the progress sees
        // the new value.
        ++progress.currentLap;
        DVAssets::CarCompletedLapChannel()->RaiseEvent(car, &progress);
    }

    Engine::MaterialPtr startMat = std::make_shared<Engine::Material>("Banner", "StartBanner");
    Engine::MaterialPtr finishMat = std::make_shared<Engine::Material>("Banner", "FinishBanner");
};

TEST_F(FinishLineTest, BannerThroughAThreeLapRace) {
    Game::CarController* player = Car("Player", true, {0, 1, -20});
    Game::CarController* bot = Car("Bot", false, {4, 1, -20});
    // Separate progress objects keep the bot's laps out of the player's count.
    RaceProgress mine, theirs;
    mine.numLaps = theirs.numLaps = 3;
    mine.gameMode = theirs.gameMode = GameMode::Racing;
    Game::FinishLine* gate = Gate(false);

    enum class Act { None, Countdown, PlayerLap, BotLap };
    struct Step {
        Act act;
        int countdown;   // for Countdown
        double seconds;  // time run after the act
        std::string text;
        bool finishMaterial;
    };
    // Rows build on one another: each starts from the banner and the clock the row before left
    // behind. Both delays are pinned from either side of three seconds: START still shows at 2.9 s
    // and has gone at 3.1 s, and LAST LAP gives way to FINISH in the same way.
    const std::vector<Step> race = {
        {Act::None, 0, 0.0, "START", false},
        {Act::Countdown, 3, 1.0, "START", false},
        {Act::Countdown, 1, 1.0, "START", false},
        {Act::Countdown, 0, 2.9, "START", false},  // the start signal
        {Act::None, 0, 0.2, "LAP 1", false},       // three seconds after it
        {Act::BotLap, 0, 0.1, "LAP 1", false},     // bots never move the banner
        {Act::PlayerLap, 0, 0.1, "LAP 2", false},
        {Act::BotLap, 0, 0.1, "LAP 2", false},
        {Act::BotLap, 0, 0.1, "LAP 2", false},  // even a bot's last lap
        {Act::PlayerLap, 0, 2.9, "LAST LAP", false},
        {Act::None, 0, 0.2, "FINISH", true},
        {Act::PlayerLap, 0, 4.0, "FINISH", true},  // the player has finished: nothing more
    };
    for (std::size_t i = 0; i < race.size(); ++i) {
        const Step& step = race[i];
        switch (step.act) {
            case Act::Countdown:
                DVAssets::RaceStartCountdownChannel()->RaiseEvent(step.countdown, false);
                break;
            case Act::PlayerLap:
                CompleteLap(player, mine);
                break;
            case Act::BotLap:
                CompleteLap(bot, theirs);
                break;
            case Act::None:
                break;
        }
        // Steps of 0.05 s make 58 frames for 2.9 s. The small margin stops rounding in the running
        // sum from adding one more, and a row of 0.0 s runs none, so its text is checked straight
        // after its act.
        for (double t = 0.0; t < step.seconds - 1e-6; t += 0.05) runtime->StepFrame(0.05);
        EXPECT_EQ(gate->Text(), step.text) << "step " << i;
        // Pointers are compared, so the renderer must hold the very material the gate was given
        // and not a copy.
        EXPECT_EQ(gate->bannerRend->sharedMaterial(), step.finishMaterial ? finishMat : startMat)
            << "step " << i;
    }
    // The player completed three laps, yet the count ends at 3: the first two took it to 2 and 3,
    // and the finishing lap does not raise it.
    EXPECT_EQ(gate->currentLap, 3);
}

TEST_F(FinishLineTest, PracticeTrackStartsWithTheLeaveText) {
    Game::FinishLine* gate = Gate(true);
    EXPECT_EQ(gate->Text(), "LEAVE");
    DVAssets::RaceStartCountdownChannel()->RaiseEvent(0, true);
    // No frame is stepped in between: a countdown of zero swaps the text at once.
    EXPECT_EQ(gate->Text(), "START");
}

TEST_F(FinishLineTest, AGateWithoutTextOrBannerStillFollowsTheRace) {
    Engine::GameObject* object = Engine::GameObject::CreateInactive("BareGate");
    auto* gate = object->AddComponent<Game::FinishLine>();
    gate->useRaycastToFindGround = true;  // without a gate object there is nothing to move
    object->SetActive(true);
    Game::CarController* player = Car("Player", true, {0, 1, -20});
    RaceProgress progress;
    progress.numLaps = 2;
    progress.gameMode = GameMode::Racing;
    DVAssets::RaceStartCountdownChannel()->RaiseEvent(0, false);
    CompleteLap(player, progress);
    // One frame of 4 s outlasts the three-second banner delays, so pending changes come due with
    // no text or banner to write to.
    runtime->StepFrame(4.0);
    EXPECT_EQ(gate->Text(), "");
    EXPECT_EQ(gate->currentLap, 2);
}

TEST_F(FinishLineTest, GateConfiguredAfterItWasAddedIsPreparedBeforeItsFirstFrame) {
    // The road has to exist before the frame that prepares the gate.
    Ground("Road", Game::RaceLayers::Track, 0.0f);
    Engine::GameObject* object = Engine::GameObject::Create("FinishLine");
    auto* gate = object->AddComponent<Game::FinishLine>();  // awake already, nothing set yet
    Engine::GameObject* post = Engine::GameObject::Create("Gate", object->transform());
    post->transform()->SetPosition({0, 0.5f, 0});
    gate->finishLine = post->transform();
    gate->textMesh = object->AddComponent<Game::FinishLineText>();
    // The first frame has to catch up on the preparation, which had nothing to work with when the
    // component was added.
    runtime->StepFrame();
    EXPECT_EQ(gate->Text(), "START");
    // 0.5 + 0.05 = 0.55: the lift is added to the gate's own height; the gate is not dropped onto
    // the road at 0.
    EXPECT_NEAR(post->transform()->position().y, 0.55f, 1e-4f);
    runtime->StepFrame();
    // Preparing the gate a second time would bring it to 0.60.
    EXPECT_NEAR(post->transform()->position().y, 0.55f, 1e-4f) << "lifted once";
}

TEST_F(FinishLineTest, GateIsLiftedOffTheRoadWithinReach) {
    struct Case {
        const char* name;
        int layer;
        float surfaceTop;
        float tiltDegrees;  // of the surface about the z axis
        bool moves;
    };
    // The gate stands at y = 0.5. A road at 1.3 is 0.8 m above it and within reach; one at −2.6 is
    // 3.1 m below and out of reach.
    const std::vector<Case> cases = {
        {"road half a metre below", Game::RaceLayers::Track, 0.0f, 0.0f, true},
        {"road up to a metre above the gate", Game::RaceLayers::Track, 1.3f, 0.0f, true},
        {"sloping road: along its normal", Game::RaceLayers::Track, 0.0f, 20.0f, true},
        {"road more than two metres below", Game::RaceLayers::Track, -2.6f, 0.0f, false},
        {"terrain is not road", Game::RaceLayers::Terrain, 0.0f, 0.0f, false},
    };
    const Engine::Vector3 start{3.0f, 0.5f, 2.0f};
    for (const Case& c : cases) {
        Engine::BoxCollider* surface = Ground("Surface", c.layer, c.surfaceTop);
        // The surface must be turned before the gate is made, because Gate activates it and the
        // position is read without stepping a frame.
        surface->transform()->SetRotation(Engine::Quaternion::Euler({0.0f, 0.0f, c.tiltDegrees}));
        Game::FinishLine* gate = Gate(false, start);
        // At 20 degrees the surface's up is about (−0.342, 0.940, 0), so a lift of 0.05 moves the
        // gate by about (−0.017, 0.047, 0), sideways as well as up.
        const Engine::Vector3 expected =
            c.moves ? start + surface->transform()->up() * Game::FinishLine::groundOffset : start;
        const Engine::Vector3 at = gate->finishLine->position();
        EXPECT_NEAR((at - expected).magnitude(), 0.0f, 1e-3f)
            << c.name << ": at " << at.x << ", " << at.y << ", " << at.z;
        // Left in place, this surface could be found by the next case's ground search.
        Engine::DestroyImmediate(surface->gameObject());
        Engine::DestroyImmediate(gate->gameObject());
    }
}

}  // namespace
}  // namespace TriggerTests
