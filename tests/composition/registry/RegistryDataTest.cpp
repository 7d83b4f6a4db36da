// Guards the designer data: the real data/assets folder loads, every field of the registry names an
// asset of the right type, every category's `all` lists exactly its named assets, every asset of
// the registry files is in the registry, every hub getter reaches its asset, and the registry's
// fields are the members of its file in the file's order.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "composition/registry/RegistryAssets.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetStore.h"
#include "engine/io/Files.h"
#include "engine/serialization/Json.h"
#include "engine/serialization/Reflection.h"
#include "hub/AssetRegistry.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

using Pellucor::Quarnvane::AssetRegistry;
namespace DVAssets = Pellucor::Quarnvane::DVAssets;

namespace {

template <class T>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Engine::AssetRef<T>> = true;

// Walks the registry's categories, checking each named field and each `all` array.
struct RegistryWalker {
    std::string path;
    std::vector<std::string>* problems;
    std::set<std::string>* named;  // every name the registry holds

    template <class F>
    void operator()(const char* name, F& field) {
        const std::string where = path.empty() ? name : path + "." + name;
        if constexpr (kIsRef<F>) {
            if (field.name().empty())
                problems->push_back(where + ": no asset named");
            else if (!field.get())
                problems->push_back(where + ": no asset \"" + field.name() + "\" of the field's type");
            else if (!named->insert(field.name()).second)
                problems->push_back(where + ": \"" + field.name() + "\" is named twice");
            categoryNames.insert(field.name());
        } else if constexpr (std::is_same_v<F, AssetRegistry::AssetList>) {
            std::set<std::string> listed;
            for (const auto& ref : field) {
                if (!ref.get()) problems->push_back(where + ": no asset \"" + ref.name() + "\"");
                if (!listed.insert(ref.name()).second)
                    problems->push_back(where + ": \"" + ref.name() + "\" listed twice");
            }
            if (listed != categoryNames)
                problems->push_back(where + ": differs from the category's named assets");
        } else {
            RegistryWalker inner{where, problems, named, {}};
            Engine::VisitFields(inner, field);
        }
    }
    std::set<std::string> categoryNames;  // the named assets of the category being walked
};

// The first line in which two texts differ, "line N: <a> / <b>", or "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream as(a), bs(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(as, la));
        const bool moreB = static_cast<bool>(std::getline(bs, lb));
        if (!moreA && !moreB) return "";
        if (moreA != moreB || la != lb)
            return "line " + std::to_string(line) + ": " + (moreA ? la : "(end)") + " / " +
                   (moreB ? lb : "(end)");
    }
}

// A hub getter's answer and the store's asset of the getter's name.
struct GetterCheck {
    const char* name;
    const void* got;
    const void* stored;
};
template <class T>
GetterCheck Check(const char* name, const T* got) {
    return {name, got, Engine::AssetStore::Current().Find<T>(name)};
}

TEST(RegistryDataTest, EveryRegistryFieldResolvesAndEveryAssetIsInTheRegistry) {
    // The world loads the shipped data and reports a load error.
    TestSupport::TestWorld world{{.tag = "qv-registry", .hub = false}};
    Engine::AssetStore& store = Engine::AssetStore::Current();

    AssetRegistry* registry = store.Find<AssetRegistry>("AssetRegistry");
    ASSERT_NE(registry, nullptr);
    std::vector<std::string> problems;
    std::set<std::string> named;
    RegistryWalker walker{"", &problems, &named, {}};
    registry->Fields(walker);
    for (const auto& p : problems) ADD_FAILURE() << p;
    EXPECT_EQ(named.size(), 416u);

    // Nothing in the registry's files that the registry does not name.
    for (Engine::Asset* asset : store.All<Engine::Asset>()) {
        if (asset != registry) {
            EXPECT_TRUE(named.count(asset->name)) << asset->name << " is not in the registry";
        }
    }

    // Each hub getter reaches the registry's asset of its name. The getters are gathered into a
    // table first and checked in one loop: one assertion per getter made this file the slowest of
    // the build to compile.
    {
        world.CreateHub();
        std::vector<GetterCheck> checks;
#define QV_COLLECT_GETTER(path, Type, Name) \
    checks.push_back(Check<Pellucor::Quarnvane::Type>(#Name, DVAssets::Name()));
        QV_REGISTRY_ASSETS(QV_COLLECT_GETTER)
#undef QV_COLLECT_GETTER
        EXPECT_EQ(checks.size(), 416u);
        for (const GetterCheck& c : checks) {
            EXPECT_NE(c.got, nullptr) << c.name;
            EXPECT_EQ(c.got, c.stored) << c.name;
        }
    }
}

// The registry's fields, made from the category lists, are its file's members in the file's order:
// written back, the registry gives its file again (less the asset's type and name).
TEST(RegistryDataTest, TheRegistryWritesItsFileBackMemberForMember) {
    TestSupport::TestWorld world{{.tag = "qv-registry-order", .hub = false}};
    AssetRegistry* registry = Engine::AssetStore::Current().Find<AssetRegistry>("AssetRegistry");
    ASSERT_NE(registry, nullptr);

    std::optional<std::string> text =
        Engine::Files::ReadAllText(TestSupport::DataDir() + "/assets/registry/AssetRegistry.json");
    ASSERT_TRUE(text);
    Engine::JsonValue file;
    ASSERT_TRUE(Engine::Json::Parse(*text, file));
    file.erase("type");
    file.erase("name");
    EXPECT_EQ(FirstDifference(Engine::Json::Dump(registry->WriteJson(), 2), Engine::Json::Dump(file, 2)), "");
}

}  // namespace
