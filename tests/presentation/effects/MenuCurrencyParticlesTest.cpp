// Currency icons flying into the top bar: how many a reward emits, how the counter is held back and
// released as they land, delayed and cancelled effects, and two effects on one emitter.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/effects/CoinParticleController.h"
#include "presentation/effects/DynamicParticleController.h"
#include "presentation/effects/MenuCurrencyParticles.h"
#include "support/TestWorld.h"

namespace EffectsTests {
namespace {

using namespace Pellucor::Quarnvane;
using Engine::Vector3;

// A top bar as the menus keep one: the wallet (already paid out) plus the pending deltas.
class TopBar : public CurrencyDisplayBar {
public:
    // Each delta is stamped with real time, the same clock that RefreshWalletText uses to expire
    // it.
    CurrencyDisplayDeltaPtr GenerateCurrencyDisplayDelta(int amount, Currency currency) override {
        return pending.Add(amount, currency, Engine::Time::realtimeSinceStartup());
    }
    // The shown value changes only here, so a delta that was added or altered stays invisible
    // until the next refresh. Expired deltas go first, or they would still count in the sum.
    void RefreshWalletText() override {
        pending.RemoveExpired(Engine::Time::realtimeSinceStartup());
        shown = pending.Shown(wallet, Currency::GOLD);
    }
    // The tests leave this at 1000, so a lower shown value comes from pending deltas alone: a
    // delta of -100 shows 900.
    long long wallet = 1000;
    long long shown = 1000;
    PendingCurrencyDisplay pending;
};

// Joins a real particle system, its controller and the facade to the bar above. A test starts an
// effect through the facade or the controller, steps frames and reads the outcome from the bar's
// shown value.
class CurrencyParticlesTest : public ::testing::Test {
protected:
    CurrencyParticlesTest()
        : world({.tag = "qv-coins", .data = TestSupport::WorldOptions::Data::Empty, .hub = false}) {
        target = Engine::GameObject::Create("GoldIcon")->transform();
        target->SetPosition({300, 400, 0});
        // Inactive while it is set up, so that neither the system nor the controller wakes before
        // its fields and the bar are in place.
        Engine::GameObject* object = Engine::GameObject::CreateInactive("Coins");
        auto* system = object->AddComponent<Engine::ParticleSystem>();
        system->main.playOnAwake = false;
        system->main.loop = false;
        // Longer than the 6 s that RunEffect allows by default, so no icon dies of age before it
        // can land. With zero speed and zero emission rate, particles come only from the
        // controller and have no drift of their own.
        system->main.startLifetime = 10.0f;
        system->main.startSpeed = 0.0f;
        system->main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
        system->emission.rateOverTime = 0.0f;
        system->shape.radius = 5.0f;
        coins = object->AddComponent<CoinParticleController>();
        coins->targetTransform = target;
        coins->topBar = &bar;
        object->SetActive(true);
        Engine::GameObject* facadeObject = Engine::GameObject::Create("MenuCurrencyParticles");
        facade = facadeObject->AddComponent<MenuCurrencyParticles>();
        facade->coinParticles = coins;
    }
    void Frames(int n) { world.runtime->RunFrames(n); }
    // Frames until the effect has ended (at most `seconds` of frames); the shown values on the way.
    std::vector<long long> RunEffect(float seconds = 6.0f) {
        std::vector<long long> seen;
        // Counts 60 frames to the second, so the default is at most 360. An effect that is not
        // playing gives an empty list, and one that hits the limit just returns, so callers check
        // the end state themselves.
        for (int i = 0; i < static_cast<int>(seconds * 60) && coins->isPlaying; ++i) {
            Frames(1);
            seen.push_back(bar.shown);
        }
        return seen;
    }

    TestSupport::TestWorld world;
    TopBar bar;
    Engine::Transform* target = nullptr;
    CoinParticleController* coins = nullptr;
    MenuCurrencyParticles* facade = nullptr;
};

TEST_F(CurrencyParticlesTest, AmountsGiveTheirParticleCounts) {
    struct Case {
        // Below 40 both sizes give half the amount rounded down: 39 gives 19, and 1 gives none.
        // From 40 on the small effect stays at 20, while the big one gives one icon per unit up to
        // 50.
        int amount, big, small;
    } cases[] = {{1, 0, 0}, {39, 19, 19}, {40, 40, 20}, {41, 41, 20}, {140, 50, 20}};
    for (const Case& c : cases)
        for (bool big : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.amount << (big ? " big" : " small"));
            // Without this, icons and the undelivered amount of the previous case would carry over
            // into the next count.
            coins->ClearParticles();
            coins->Spawn(c.amount, big, 0.0f, nullptr);
            EXPECT_EQ(coins->particleSystem->particleCount(), big ? c.big : c.small);
            EXPECT_EQ(coins->spreadParticles, big);
            EXPECT_FLOAT_EQ(coins->transform()->localScale().x, big ? 1.0f : 1.75f);
        }
}

TEST_F(CurrencyParticlesTest, TheCounterIsHeldBackAndCountsUpAsTheIconsLand) {
    int completed = 0;
    facade->PlayCoinsEffect(100, Vector3{0, 0, 0}, false, 0.0f, [&] { ++completed; });
    EXPECT_EQ(bar.shown, 900);
    EXPECT_FLOAT_EQ(coins->particleValue, -5.0f) << "100 over 20 icons";
    EXPECT_NEAR(coins->transform()->position().x, 18.0f, 1e-4f) << "a little up and right of the reward";
    const std::vector<long long> seen = RunEffect();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The sorted check alone would also pass for a single jump from 900 to 1000, so at least one
    // value strictly between is required.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](long long v) { return v > 900 && v < 1000; }), 0)
        << "ticks up in steps, not in one jump";
    // Each landed icon releases 5, so even several landings in one frame leave a multiple of 5.
    for (long long v : seen) EXPECT_EQ(v % 5, 0);
    EXPECT_EQ(bar.shown, 1000);
    EXPECT_FALSE(coins->isPlaying);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(bar.pending.pending().empty());
}

// One unit gives no icons, so no landing can release the held amount; the next frame has to do it.
TEST_F(CurrencyParticlesTest, AnAmountOfOneHoldsTheCounterOnlyUntilTheNextFrame) {
    facade->PlayCoinsEffect(1, Vector3{}, true, 0.0f, nullptr);
    EXPECT_EQ(bar.shown, 999);
    Frames(1);
    EXPECT_EQ(bar.shown, 1000);
}

TEST_F(CurrencyParticlesTest, ADelayedEffectHoldsBackAtOnceAndACancelledOneUntilCleared) {
    int starts = 0;
    facade->PlayCoinsEffect(
        50,
        [&] {
            ++starts;
            return Vector3{};
        },
        false, 1.0f, nullptr);
    EXPECT_EQ(bar.shown, 950);
    EXPECT_EQ(coins->particleSystem->particleCount(), 0);
    // The delay is 1 s, so the icons have been flying for about 0.1 s and none has landed yet.
    Frames(66);  // 1.1 s
    EXPECT_EQ(starts, 1) << "the start point is asked when the icons start";
    EXPECT_EQ(coins->particleSystem->particleCount(), 20);
    // Registering the amount again at the start would show 900 here.
    EXPECT_EQ(bar.shown, 950) << "a preregistered amount is not held back twice";
    RunEffect();
    EXPECT_EQ(bar.shown, 1000);

    facade->PlayCoinsEffect(50, Vector3{}, false, 1.0f, nullptr);
    facade->CancelParticles();
    // Two seconds pass the 1 s delay, which shows that the cancelled start does not happen late.
    Frames(120);
    EXPECT_EQ(coins->particleSystem->particleCount(), 0);
    EXPECT_EQ(bar.shown, 950) << "held back until cleared or timed out";
    facade->ClearParticles();
    EXPECT_EQ(bar.shown, 1000);
}

TEST_F(CurrencyParticlesTest, ASecondEffectFoldsInTheFirstsUndeliveredAmount) {
    int first = 0, second = 0;
    coins->Spawn(100, false, 0.0f, [&] { ++first; });
    // Stops part way through the first effect. Several icons can land in one frame, so the amount
    // landed is measured below and not assumed to be 30.
    for (int i = 0; i < 600 && bar.shown < 930; ++i) Frames(1);
    ASSERT_GE(bar.shown, 930);
    const long long landed = bar.shown - 900;
    coins->Spawn(40, false, 0.0f, [&] { ++second; });
    EXPECT_EQ(bar.shown, 900 + landed - 40);
    // If 30 has landed, 70 is still owed; with the new 40 the delta is -110 and the bar shows 890.
    EXPECT_EQ(coins->currencyDisplayDelta->initialDelta, -(100 - landed) - 40);
    RunEffect();
    EXPECT_EQ(bar.shown, 1000);
    EXPECT_EQ(first, 0) << "replaced by the second's";
    EXPECT_EQ(second, 1);
}

TEST_F(CurrencyParticlesTest, ImageCopiesFlyOneEveryFiftyMillisecondsAtMostThirty) {
    Engine::GameObject* object = Engine::GameObject::Create("Images");
    auto* images = object->AddComponent<DynamicParticleController>();
    images->particleTemplate =
        Engine::RectTransform::Create("Template")->gameObject()->AddComponent<Engine::Image>();
    facade->dynamicImageParticles = images;
    int completed = 0;
    facade->PlayDynamicImageEffect({0, 0, 0}, {80, 80}, Vector3::one(), nullptr, Engine::Color::white(),
                                   nullptr, {900, 600, 0}, 50, [&] { ++completed; });
    // All slots exist from the start, with the amount of 50 cut to 30; a slot becomes alive when
    // its copy sets off.
    EXPECT_EQ(images->particles.size(), 30u);
    // Counts living copies, which equals the number launched only while none has landed.
    auto spawned = [&] {
        return std::count_if(images->particles.begin(), images->particles.end(),
                             [](const auto& p) { return p.isAlive; });
    };
    EXPECT_EQ(spawned(), 1) << "the first at once";
    Frames(6);  // 0.1 s
    // Launches at 0, 50 and 100 ms make three; the bounds leave one either way for frame timing.
    EXPECT_GE(spawned(), 2);
    EXPECT_LE(spawned(), 4);
    EXPECT_FLOAT_EQ(images->targetScale.x, 0.5f);
    // The last of 30 copies leaves after 29 x 0.05 = 1.45 s, well inside this limit of 600 frames.
    for (int i = 0; i < 600 && images->isPlaying; ++i) Frames(1);
    EXPECT_FALSE(images->isPlaying) << "every copy reached the target";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(object->transform()->childCount(), 0) << "the copies are gone";
}

TEST_F(CurrencyParticlesTest, AnUnknownTypeIsAnError) {
    // The cast makes a value outside the types PlayEffect accepts, which must throw instead of
    // being ignored.
    EXPECT_THROW(facade->PlayEffect(static_cast<MenuCurrencyParticles::ParticleType>(3), 10, nullptr, false,
                                    0, nullptr),
                 std::invalid_argument);
    EXPECT_EQ(MenuCurrencyParticles::instance, facade);
}

}  // namespace
}  // namespace EffectsTests
