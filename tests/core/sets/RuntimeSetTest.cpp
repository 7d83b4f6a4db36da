/*
 * Checks how the two set types, CarSet and StringSet, treat duplicates, positions, changes during
 * a walk and loading from JSON. The first three tests fill a set by hand and read it back through
 * counts, indexes or iteration. The last one goes through an AssetStore, which must know the asset
 * types before it can build sets from text.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "composition/registry/EventAssetTypes.h"
#include "core/sets/StringSet.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"

using namespace Pellucor::Quarnvane;

namespace {

// Copies the set in iteration order, so a comparison checks order and repeats as well as
// membership.
std::vector<std::string> Items(const StringSet& set) {
    return std::vector<std::string>(set.begin(), set.end());
}

TEST(RuntimeSetTest, AddKeepsOneOfEachCar) {
    Engine::Runtime rt;
    auto* car = Engine::GameObject::Create("car")->AddComponent<Game::CarController>();
    auto* other = Engine::GameObject::Create("other")->AddComponent<Game::CarController>();
    CarSet cars;
    cars.Add(car);
    cars.Add(car);
    EXPECT_EQ(cars.Count(), 1);
    // An absent item has index -1, and removing one leaves the set as it is.
    EXPECT_EQ(cars.IndexOf(other), -1);
    cars.Remove(other);
    EXPECT_EQ(cars.Count(), 1);
    cars.Add(other);
    EXPECT_EQ(cars.IndexOf(other), 1);
}

TEST(RuntimeSetTest, PositionsAndTheUncheckedIndexer) {
    StringSet set;
    for (const char* s : {"a", "b", "c"}) set.Add(s);
    // The later items move down, so b is now at 0 and c at 1; the assignment below therefore
    // replaces c.
    set.RemoveAt(0);
    EXPECT_EQ(Items(set), (std::vector<std::string>{"b", "c"}));
    set[1] = "b";  // the indexer does not guard against duplicates
    EXPECT_EQ(Items(set), (std::vector<std::string>{"b", "b"}));
    // Remove drops one match, not every equal item.
    set.Remove("b");
    EXPECT_EQ(Items(set), (std::vector<std::string>{"b"}));
    EXPECT_THROW(set.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(set[-1], std::out_of_range);
}

TEST(RuntimeSetTest, ChangingTheSetWhileWalkingItFails) {
    StringSet set;
    set.Add("a");
    set.Add("b");
    // The range-for must step the iterator after the Add, and the change has to surface as a
    // logic_error.
    EXPECT_THROW(
        {
            for (const std::string& s : set)
                if (s == "a") set.Add("c");
        },
        std::logic_error);
    // Walking by index from the end is the way to remove while walking.
    for (int i = set.Count() - 1; i >= 0; --i) set.RemoveAt(i);
    EXPECT_EQ(set.Count(), 0);
}

TEST(RuntimeSetTest, LoadingClearsUnlessStartClearedIsOff) {
    Engine::AssetStore store;
    RegisterEventAssetTypes(store);
    auto error = store.LoadText(R"({"assets": [
        {"type": "StringSet", "name": "Cleared", "items": ["x", "y"]},
        {"type": "StringSet", "name": "Kept", "StartCleared": false, "items": ["x", "y"]},
        {"type": "CarSet", "name": "CarSet", "Description": "the cars of the running race"}
    ]})",
                                "sets.json");
    ASSERT_FALSE(error) << error.ToString();
    EXPECT_EQ(store.Find<StringSet>("Cleared")->Count(), 0);
    EXPECT_EQ(Items(*store.Find<StringSet>("Kept")), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(store.Find<CarSet>("CarSet")->Count(), 0);
}

}  // namespace
