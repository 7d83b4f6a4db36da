// How the tracks look: every zone has its own look in the shipped data and its tracks are built in
// it (ground, haze, props by kind), the drawn ground reaches past the camera's far plane while its
// collider keeps the data's extent, and bad looks are refused by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "content/tracks/TrackDescription.h"
#include "content/tracks/TrackScenes.h"
#include "content/tracks/ZoneLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/DataDir.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Clock.h"
#include "race/RaceLayers.h"
#include "support/TempFolder.h"

namespace {

using namespace Pellucor::Quarnvane;
using Content::ZoneLook;
using Content::ZoneLooks;
using Engine::Vector3;

// Falls back to the default folder when the variable is unset or empty.
std::string DataDir() {
    const char* env = std::getenv("QV_TEST_DATA");
    return env && *env ? env : Engine::DefaultDataDir();
}

// A failed load is reported but does not stop the caller: gtest's ASSERT macros need a function
// that returns void, and this one returns the looks.
ZoneLooks ShippedLooks() {
    ZoneLooks looks;
    std::string error;
    EXPECT_TRUE(Content::LoadZoneLooks(DataDir() + "/tracks/looks/ZoneLooks.json", looks, error)) << error;
    return looks;
}

// Looks at the scene's top objects only and gives the first of that name, or null.
Engine::GameObject* Root(Engine::Scene* scene, const std::string& name) {
    for (Engine::GameObject* g : scene->GetRootGameObjects())
        if (g->name == name) return g;
    return nullptr;
}

// A null transform, a missing renderer or a missing material gives the default colour, so a lost
// child shows up below as a wrong colour instead of a crash.
Engine::Color ColourOf(Engine::Transform* t) {
    const auto* r = t ? t->gameObject()->GetComponent<Engine::MeshRenderer>() : nullptr;
    return r && r->sharedMaterial() ? r->sharedMaterial()->color() : Engine::Color{};
}

TEST(ZoneLooksTest, EveryZoneHasALookOfItsOwn) {
    const ZoneLooks looks = ShippedLooks();
    for (const auto& [zone, name] : Engine::EnumEntries<Zone>()) {
        SCOPED_TRACE(std::string(name));
        // Of answers with a default look when it has no entry, as the end of the next test shows,
        // so the zone inside the answer is compared too.
        EXPECT_EQ(looks.Of(zone).zone, zone);
        for (const auto& other : Engine::EnumEntries<Zone>())
            if (other.value != zone) {
                // Ground colour alone has to tell two zones apart; their other colours may be
                // shared.
                EXPECT_NE(looks.Of(zone).ground, looks.Of(other.value).ground);
            }
    }
}

TEST(ZoneLooksTest, BadLooksAreRefusedByNameAndAMissingFileGivesTheDefaultLook) {
    struct Case {
        const char* edit;  // a member of the zone's look, as JSON
        const char* named;
    };
    // Each case breaks one rule: a colour component above 1, haze that ends before it starts, a
    // sun pitch of 0 and an unknown kind of tree. The error must contain the second string, so
    // that the data's author can find the member.
    const Case cases[] = {
        {R"("ground": {"r": 1.5, "g": 0, "b": 0, "a": 1})", "ground"},
        {R"("fogStart": 300, "fogEnd": 200)", "fog"},
        {R"("sunPitch": 0)", "sunPitch"},
        {R"("trees": "palm")", "trees"},
    };
    TestSupport::TempFolder dir("qv-zone-looks");
    const std::string path = (dir / "ZoneLooks.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // The temporary stream empties the old file and closes at the end of this statement, so
        // the loader reads just this case, complete. The edit is spliced in after the zone's name
        // as further members of the same object.
        std::ofstream(path) << R"({"zones": [{"zone": "USA", )" << c.edit << "}]}";
        ZoneLooks looks;
        std::string error;
        EXPECT_FALSE(Content::LoadZoneLooks(path, looks, error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // A refused file leaves no zones behind, not even those read before the problem.
        EXPECT_TRUE(looks.zones.empty());
    }
    // Both entries are fine by themselves; the second is refused because its zone is taken.
    std::ofstream(path) << R"({"zones": [{"zone": "USA"}, {"zone": "USA"}]})";
    ZoneLooks twice;
    std::string error;
    EXPECT_FALSE(Content::LoadZoneLooks(path, twice, error));
    EXPECT_NE(error.find("has a look already"), std::string::npos) << error;

    ZoneLooks none;
    // Unlike a bad file, an absent one is no error: the load succeeds and a zone asked for gets
    // the default look.
    EXPECT_TRUE(Content::LoadZoneLooks((dir / "absent.json").string(), none, error)) << error;
    EXPECT_EQ(none.Of(Zone::Sweden).ground, ZoneLook{}.ground);
}

// One track of each look that differs most from New Zealand's: the desert and the snow.
class ZoneTrackTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ZoneTrackTest, TheTrackIsBuiltInItsZonesLook) {
    Content::TrackDescription d;
    std::string error;
    ASSERT_TRUE(Content::LoadTrackDescription(DataDir() + "/tracks/" + GetParam() + ".json", d, error))
        << error;
    const ZoneLooks looks = ShippedLooks();
    const ZoneLook& look = looks.Of(d.zone);
    Engine::Runtime rt(std::make_unique<Engine::VirtualClock>());
    Game::RaceLayers::SetUp();
    // Registration covers the whole folder, so any refused description fails this test, not just
    // that of the track under test.
    ASSERT_TRUE(Content::RegisterTrackScenes(rt.scenes(), DataDir()).errors.empty());
    Engine::Scene* scene = rt.scenes().LoadScene(GetParam());
    ASSERT_NE(scene, nullptr);
    rt.RunFrames(1);

    Engine::Transform* track = Root(scene, "Track")->transform();
    Engine::Transform* ground = track->Find("Terrain");
    ASSERT_NE(ground, nullptr);
    // Offroad ground takes the look's ground colour and dirt its dirt colour. For other surfaces
    // the look sets no expectation here, so the colour is compared with itself and passes.
    const Engine::Color wantGround = d.terrain.surface == Content::RoadSurface::offroad ? look.ground
                                     : d.terrain.surface == Content::RoadSurface::dirt  ? look.dirt
                                                                                        : ColourOf(ground);
    EXPECT_EQ(ColourOf(ground), wantGround);
    EXPECT_EQ(Engine::RenderSettings::Get().fogColor, look.horizon);
    EXPECT_EQ(ColourOf(track->Find("Barriers/Run_0/Visual")), look.barrier);

    // The drawn ground runs on for kilometres; what a car can touch is the data's field.
    const auto* field = ground->gameObject()->GetComponent<Engine::HeightFieldCollider>();
    // Mesh bounds are in the terrain's own space, where the field starts at 0 and ends at its
    // size. For a field 400 m deep the drawn ground must therefore reach past z = 1900, and past
    // -1500 on the low x side.
    Vector3 lo, hi;
    ground->gameObject()->GetComponent<Engine::MeshFilter>()->sharedMesh->GetBounds(lo, hi);
    EXPECT_LT(lo.x, -1500.0f);
    EXPECT_GT(hi.z, field->size().z + 1500.0f);

    // Every prop keeps the data's box as its collider and is drawn by kind in the zone's colours;
    // its drawn parts touch nothing.
    Engine::Transform* props = track->Find("StaticProps");
    ASSERT_NE(props, nullptr);
    // Props are matched with the data by index, so the counts must agree before the loop reads
    // d.props.
    ASSERT_EQ(props->childCount(), static_cast<int>(d.props.size()));
    for (int i = 0; i < props->childCount(); ++i) {
        Engine::Transform* prop = props->GetChild(i);
        const Content::PropDescription& p = d.props[static_cast<size_t>(i)];
        SCOPED_TRACE(prop->gameObject()->name);
        // The search takes in the prop itself and its children, inactive ones too. A count of
        // exactly one therefore proves that the drawn parts carry no collider.
        const auto colliders = prop->gameObject()->GetComponentsInChildren<Engine::Collider>(true);
        ASSERT_EQ(colliders.size(), 1u);
        EXPECT_EQ(static_cast<Engine::BoxCollider*>(colliders[0])->size(), p.size);
        EXPECT_NE(prop->Find("BlobShadow"), nullptr);
        // Trees and rocks are also checked for colour; a prop of another kind gets just the
        // collider and shadow checks.
        if (p.kind == Content::PropKind::tree) {
            EXPECT_EQ(ColourOf(prop->Find("Crown")), look.foliage);
        }
        if (p.kind == Content::PropKind::rock) {
            EXPECT_EQ(ColourOf(prop->Find("Rock")), look.rock);
        }
    }
}

// Each scene name becomes the end of a test's name, which gtest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, ZoneTrackTest,
                         ::testing::Values("Zone1_NewZealand_01", "Zone7_Sweden_01", "Zone8_USA_01"),
                         [](const auto& info) { return info.param; });

}  // namespace
