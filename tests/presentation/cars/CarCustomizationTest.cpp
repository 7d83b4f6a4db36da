// The lineup's parts on a car model: which kit, add-on, paint, decal, glass and rims are shown,
// with indices and names past what the model has.
#include <gtest/gtest.h>

#include "CarModelWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "presentation/cars/CarBodyKitCustomization.h"
#include "presentation/cars/CarMaterialController.h"
#include "presentation/cars/CarMeshCustomization.h"
#include "profile/records/PlayerProfileRecords.h"
#include "race/car/CarController.h"

namespace CarPresentationTests {
namespace {

using Game::CarBodyKitCustomization;
using Game::CarMeshCustomization;
using Game::CustomizationGroupsTypes;

// Checks which parts a car model shows once its kits, add-ons and materials have been set up. Each
// test gets its components from a newly made car or model, drives them with indices or part names,
// then reads back active objects, stored indices and material properties. One model often goes
// through several setups in a row, so a later setup must also undo what an earlier one left.
// ActiveIndex supports this by reducing a list of kit objects to one number, which is an index
// only when a single kit is active.
int ActiveIndex(const std::vector<Engine::GameObject*>& kits) {
    int active = -1, count = 0;
    for (std::size_t i = 0; i < kits.size(); ++i)
        if (kits[i]->activeSelf()) {
            active = static_cast<int>(i);
            ++count;
        }
    // With none active the result is -100 and with two it is -102, so a wrong count can never
    // equal an expected index and the failure message tells how many were on.
    return count == 1 ? active : -100 - count;  // exactly one, or how many
}

// GoogleTest builds a new fixture for each test, so every test has its own world and log, and
// messages from one test cannot reach the counts of another.
class CarCustomizationTest : public CarModelWorld {};

TEST_F(CarCustomizationTest, KitIndicesClampToTheKitsTheModelHas) {
    auto* kits = Model("Orion")->GetComponent<CarBodyKitCustomization>();
    // The cases below rest on nine kits: 8 is the last valid index, so 12 comes down to 8 and -3
    // goes up to 0.
    ASSERT_EQ(kits->bodyKits.size(), 9u);
    struct Case {
        int asked, shown;
        bool logged;
    };
    for (const Case& c :
         {Case{0, 0, false}, Case{5, 5, false}, Case{8, 8, false}, Case{12, 8, true}, Case{-3, 0, true}}) {
        SCOPED_TRACE(c.asked);
        // Cleared each round, so the count at the end covers this index alone.
        world.log.Clear();
        kits->SetActiveBodyKit(c.asked);
        // The wheels get the same bad index as the body, yet one matching message is expected in
        // all, so the wheel call must not log the body kit text again.
        kits->SetActiveWheelsKit(c.asked);
        EXPECT_EQ(ActiveIndex(kits->bodyKits), c.shown);
        // The stored variation is the clamped index, not the one asked for: 8 after asking for 12.
        EXPECT_EQ(kits->GetActiveVariation(), c.shown);
        // One call has to switch all four wheel lists. A kit left on from the round before would
        // make ActiveIndex return -102 here.
        for (auto* wheel : {&kits->wheelFrontLeftKits, &kits->wheelFrontRightKits, &kits->wheelBackLeftKits,
                            &kits->wheelBackRightKits})
            EXPECT_EQ(ActiveIndex(*wheel), c.shown);
        // The log names the car and the index it lacks.
        EXPECT_EQ(world.log.CountContaining("Car Orion has no body kit " + std::to_string(c.asked)),
                  c.logged ? 1 : 0);
    }
}

TEST_F(CarCustomizationTest, ALineupPicksKitsAddOnsAndMaterialsByPartName) {
    Engine::GameObject* model = Model("Falcon");
    auto* kits = model->GetComponent<CarBodyKitCustomization>();
    auto* addOns = model->GetComponent<CarMeshCustomization>();
    auto* paints = model->GetComponent<CarMaterialController>();
    struct Case {
        const char* body;
        const char* wheels;
        const char* paint;
        const char* sponsor;
        const char* glass;
        // Expected indices, in the order the rows give them after the five names. In the MastHood
        // row they read body kit 4, wheels 8, spoiler 0, hood 4, skirt 0, diffuser 0, paint 7,
        // decal 3, glass 2.
        int bodyKit, wheelKit, spoiler, hood, skirt, diffuser, paintIndex, decal, glassIndex;
    };
    const Case cases[] = {
        {"Starter Body", "Starter Wheels", "Starter White", "Starter Sponsor", "Starter Glass", 0, 0, 0, 0, 0,
         0, 0, 0, 0},
        {"MastHood", "Wraith", "Red", "Sponsor3", "BlueGlass", 4, 8, 0, 4, 0, 0, 7, 3, 2},
        {"MobySpoiler", "Aurora", "Gold", "Sponsor8", "YellowGlass", 5, 1, 5, 0, 0, 0, 3, 8, 8},
        {"ShellSideSkirt", "Datum", "Silver", "Sponsor1", "Starter Glass", 7, 3, 0, 0, 7, 0, 8, 1, 0},
        {"DingoDiffuser", "Factory", "Black", "Sponsor5", "PinkGlass", 2, 4, 0, 0, 0, 2, 1, 5, 6},
        // Names the part list does not know: the starter kits and the first paint, decal and glass.
        {"NoSuchBody", "NoSuchWheels", "NoSuchPaint", "NoSuchSponsor", "NoSuchGlass", 0, 0, 0, 0, 0, 0, 0, 0,
         0},
    };
    // All rows run on the same Falcon, so each must clear the add-on of the one before: the hood 4
    // of MastHood has to be 0 again when MobySpoiler sets spoiler 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        PlayerProfileRecords::Lineup lineup;
        lineup.body = c.body;
        lineup.wheels = c.wheels;
        lineup.paint = c.paint;
        lineup.sponsor = c.sponsor;
        lineup.glass = c.glass;
        kits->Setup(lineup);
        // Must follow kits->Setup, because both indices passed here are read from the kits it has
        // just switched. For MastHood they are 4 and 8, and the hood then takes the 4.
        addOns->Setup(c.body, kits->GetActiveVariation(), ActiveIndex(kits->wheelFrontLeftKits));
        paints->Setup(lineup);
        EXPECT_EQ(ActiveIndex(kits->bodyKits), c.bodyKit);
        // Reads the back right wheel, while the add-ons were given the front left one, so a setup
        // that changed only one of the two would show up.
        EXPECT_EQ(ActiveIndex(kits->wheelBackRightKits), c.wheelKit);
        EXPECT_EQ(addOns->GetActiveVariation(CustomizationGroupsTypes::Spoiler), c.spoiler);
        EXPECT_EQ(addOns->GetActiveVariation(CustomizationGroupsTypes::Hood), c.hood);
        EXPECT_EQ(addOns->GetActiveVariation(CustomizationGroupsTypes::Sideskirt), c.skirt);
        EXPECT_EQ(addOns->GetActiveVariation(CustomizationGroupsTypes::Diffuser), c.diffuser);
        EXPECT_EQ(paints->currentBaseIndex, c.paintIndex);
        EXPECT_EQ(paints->currentDecalIndex, c.decal);
        EXPECT_EQ(paints->currentGlassIndex, c.glassIndex);
    }
    // The log is not cleared between rows, so one message in the whole run also means that the
    // known names of the earlier rows raised no such complaint.
    EXPECT_EQ(world.log.CountContaining("Car Falcon has no paint \"NoSuchPaint\""), 1);
    EXPECT_EQ(world.log.CountContaining("Car Falcon has no sponsor decal \"NoSuchSponsor\""), 1);
}

TEST_F(CarCustomizationTest, AHoodInAnyCaseSetsOnlyTheHood) {
    auto* addOns = Model("Delta")->GetComponent<CarMeshCustomization>();
    // The hood takes the first number, 6. The second, 2, must turn up in none of the four groups
    // checked.
    addOns->Setup("BIGHOOD", 6, 2);
    EXPECT_EQ(addOns->GetActiveVariation(CustomizationGroupsTypes::Hood), 6);
    for (auto type : {CustomizationGroupsTypes::Spoiler, CustomizationGroupsTypes::Sideskirt,
                      CustomizationGroupsTypes::Diffuser})
        EXPECT_EQ(addOns->GetActiveVariation(type), 0);
    EXPECT_EQ(addOns->GetNumVariants(CustomizationGroupsTypes::Spoiler), 9);
    // A group for which this component has no variants answers with 0 and a placeholder name.
    EXPECT_EQ(addOns->GetNumVariants(CustomizationGroupsTypes::WheelRims), 0);
    EXPECT_EQ(addOns->GetDisplayName(CustomizationGroupsTypes::WheelRims), "unknown");
}

// The paint and decal of the body's material after a run of changes.
TEST_F(CarCustomizationTest, PaintsTintOrReplaceTheStarterTextureAndDecalsStayWithoutAnIndex) {
    Engine::GameObject* model = Model("Capri");
    auto* paints = model->GetComponent<CarMaterialController>();
    Engine::MeshRenderer* body = nullptr;
    // The name alone is not enough to pick the renderer, so the parent must be called Body as
    // well.
    for (auto* r : model->GetComponentsInChildren<Engine::MeshRenderer>(true))
        if (r->gameObject()->name == "paint_LOD1" && r->transform()->parent()->gameObject()->name == "Body")
            body = r;
    ASSERT_NE(body, nullptr);
    const auto& v = paints->baseTextureVariations;
    const int red = paints->PaintIndex("Red"), gold = paints->PaintIndex("Gold");
    // The test needs one paint of each kind: Red has to be a tint and Gold a texture. If the paint
    // data changes that, it stops here instead of failing further down for an unclear reason.
    ASSERT_TRUE(v[static_cast<std::size_t>(red)].useColor);
    ASSERT_FALSE(v[static_cast<std::size_t>(gold)].useColor);

    paints->Setup(red, 2, -2, -2);
    // Fetched once and used for the checks after the second Setup too, so that call has to write
    // to this same material and not put another in its place.
    Engine::MaterialPtr m = body->material();
    EXPECT_EQ(m->GetTexture("ChassiTex"),
              v[static_cast<std::size_t>(paints->GetStarterIndex())].baseTextureVariation);
    EXPECT_EQ(m->GetColor("_BaseColor"), v[static_cast<std::size_t>(red)].baseColor);
    // Kept to compare with after the next Setup, which passes -1 for the decal.
    const Engine::TexturePtr decal = m->GetTexture("DecalMap");
    EXPECT_EQ(decal, paints->decalTextureVariations[2].baseTextureVariation);

    // A texture paint swaps the texture and keeps the last tint; decal -1 leaves the decal.
    paints->Setup(gold, -1, -2, -2);
    EXPECT_EQ(m->GetTexture("ChassiTex"), v[static_cast<std::size_t>(gold)].baseTextureVariation);
    EXPECT_EQ(m->GetColor("_BaseColor"), v[static_cast<std::size_t>(red)].baseColor);
    EXPECT_EQ(m->GetTexture("DecalMap"), decal);
    EXPECT_EQ(paints->currentDecalIndex, -1);
    // Both trailing arguments were -2, yet the stored glass index is -1.
    EXPECT_EQ(paints->currentGlassIndex, -1);

    // Past the end: the last paint and decal.
    paints->Setup(99, 99, 99, 99);
    EXPECT_EQ(paints->currentBaseIndex, paints->numBaseTextureVariants() - 1);
    EXPECT_EQ(paints->currentDecalIndex, paints->numDecalVariants() - 1);
    EXPECT_EQ(paints->currentGlassIndex, 8);
    EXPECT_EQ(paints->currentWheelRimIndex, 8);
}

TEST_F(CarCustomizationTest, TheWindowDecalIsDrawnWithTheNameAndANumberAndGoesOnTheGlass) {
    Engine::GameObject* model = Model("Thunder");
    auto* paints = model->GetComponent<CarMaterialController>();
    paints->GenerateWindowDecalTexture("ACE", 0);
    ASSERT_NE(paints->windowDecals, nullptr);
    EXPECT_EQ(paints->windowDecals->width(), 512);
    // The picture is held through a more general texture type, and its pixels are read through
    // Texture2D. The cast gives null for any other kind.
    auto picture = std::dynamic_pointer_cast<Engine::Texture2D>(paints->lastDecalPicture);
    ASSERT_NE(picture, nullptr);
    int lit = 0;
    // Adds one for each pixel that is not fully transparent, so a blank picture would give 0.
    for (const Engine::Color32& c : picture->GetPixels32()) lit += c.a > 0;
    EXPECT_GT(lit, 2000);
    int glass = 0;
    for (auto* r : model->GetComponentsInChildren<Engine::MeshRenderer>(true))
        if (r->sharedMaterial() && r->sharedMaterial()->HasProperty("WindowDecals")) {
            ++glass;
            EXPECT_EQ(r->sharedMaterial()->GetTexture("WindowDecals"), paints->windowDecals);
        }
    // Without this the test would pass even if no material had the property and the loop compared
    // nothing.
    EXPECT_GT(glass, 0);
}

TEST_F(CarCustomizationTest, ACarNamingAMissingModelWearsItsOwnAndTheLogSaysSo) {
    Game::CarController* car = Content::CreateCar(CarName::Delta, Content::CarTemplateKind::Bare, nullptr,
                                                  nullptr, "Cars/Nowhere/Model");
    ASSERT_NE(car, nullptr);
    // The search starts at the car's own object, so the fallback model has to be attached below
    // it, not merely created.
    EXPECT_NE(car->gameObject()->GetComponentInChildren<Game::CarBodyKitCustomization>(), nullptr);
    EXPECT_EQ(world.log.CountContaining("Car Delta names the missing model \"Cars/Nowhere/Model\""), 1);
}

}  // namespace
}  // namespace CarPresentationTests
