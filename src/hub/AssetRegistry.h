/*
 * Shapes the registry as nested category structs generated from per-category asset lists. Each
 * list is a macro that is expanded twice: with QV_REGISTRY_REF it declares one reference field per
 * asset, and with QV_REGISTRY_VISIT it passes the same fields by name to a visitor. The Fields
 * templates tie the tree together: the registry's own hands over each category, and each category
 * has a Fields that hands over its assets, its sub-categories and `all`. QV_REGISTRY_ASSETS chains
 * all the lists, parents before children, for code that needs one entry per asset.
 */
#pragma once
// The one registry of shared data assets: definitions, products, remote economy sheets, event
// channels, variables and runtime sets, grouped in categories. The hub hands each named asset out
// through a getter of the same name (hub/DVAssets.h).
//
// Each category names its assets in fields and also lists them in `all`; sub-categories are
// records of their own. Every value is designer data (data/assets/registry/AssetRegistry.json);
// code never writes it. A reference is written as the asset's name and resolved on first use.
//
// The assets of a category are listed in its header, hub/assets/<category path>.h; this file
// gives the categories their shape. A category's fields are its listed assets in list order, then
// its sub-categories, then `all`: the order of the members in the registry's JSON.
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "hub/assets/Avatars.h"
#include "hub/assets/Bots.h"
#include "hub/assets/Camera.h"
#include "hub/assets/CarCards.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/CarParts/Body.h"
#include "hub/assets/CarParts/Engine.h"
#include "hub/assets/CarParts/Glass.h"
#include "hub/assets/CarParts/Paint.h"
#include "hub/assets/CarParts/Sponsor.h"
#include "hub/assets/CarParts/Wheels.h"
#include "hub/assets/CardPacks.h"
#include "hub/assets/CardPacks/LevelUp.h"
#include "hub/assets/CardPacks/Store.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Events.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Debug.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Store.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Events/UI/Debug.h"
#include "hub/assets/Fuel.h"
#include "hub/assets/HapticFeedback.h"
#include "hub/assets/Input.h"
#include "hub/assets/Login.h"
#include "hub/assets/Player.h"
#include "hub/assets/Race.h"
#include "hub/assets/Rewards.h"
#include "hub/assets/Store/HardProducts.h"
#include "hub/assets/Store/Items.h"
#include "hub/assets/Store/Items/ZoneOffers.h"
#include "hub/assets/Store/Settings.h"
#include "hub/assets/Store/Settings/ZoneOffers.h"
#include "hub/assets/Store/SoftProducts.h"
#include "hub/assets/Store/VideoProducts.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Tutorial.h"
#include "hub/assets/UI.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "hub/assets/Variables/Player/CarVariables.h"

// Every named asset of the registry, in the registry's order: X(category path, type, name).
// clang-format off
#define QV_REGISTRY_ASSETS(X) \
    QV_ASSETS_AVATARS(X) \
    QV_ASSETS_BOTS(X) \
    QV_ASSETS_CAMERA(X) \
    QV_ASSETS_CARCARDS(X) \
    QV_ASSETS_CARPARTS(X) \
    QV_ASSETS_CARPARTS_BODY(X) \
    QV_ASSETS_CARPARTS_ENGINE(X) \
    QV_ASSETS_CARPARTS_GLASS(X) \
    QV_ASSETS_CARPARTS_PAINT(X) \
    QV_ASSETS_CARPARTS_SPONSOR(X) \
    QV_ASSETS_CARPARTS_WHEELS(X) \
    QV_ASSETS_CARDPACKS(X) \
    QV_ASSETS_CARDPACKS_LEVELUP(X) \
    QV_ASSETS_CARDPACKS_STORE(X) \
    QV_ASSETS_CARS(X) \
    QV_ASSETS_ECONOMY(X) \
    QV_ASSETS_EVENTS(X) \
    QV_ASSETS_EVENTS_ANALYTICS(X) \
    QV_ASSETS_EVENTS_DEBUG(X) \
    QV_ASSETS_EVENTS_PLAYER(X) \
    QV_ASSETS_EVENTS_PROFILE(X) \
    QV_ASSETS_EVENTS_RACE(X) \
    QV_ASSETS_EVENTS_STORE(X) \
    QV_ASSETS_EVENTS_TRACK(X) \
    QV_ASSETS_EVENTS_UI(X) \
    QV_ASSETS_EVENTS_UI_DEBUG(X) \
    QV_ASSETS_FUEL(X) \
    QV_ASSETS_HAPTICFEEDBACK(X) \
    QV_ASSETS_INPUT(X) \
    QV_ASSETS_LOGIN(X) \
    QV_ASSETS_PLAYER(X) \
    QV_ASSETS_RACE(X) \
    QV_ASSETS_REWARDS(X) \
    QV_ASSETS_STORE_HARDPRODUCTS(X) \
    QV_ASSETS_STORE_ITEMS(X) \
    QV_ASSETS_STORE_ITEMS_ZONEOFFERS(X) \
    QV_ASSETS_STORE_SETTINGS(X) \
    QV_ASSETS_STORE_SETTINGS_ZONEOFFERS(X) \
    QV_ASSETS_STORE_SOFTPRODUCTS(X) \
    QV_ASSETS_STORE_VIDEOPRODUCTS(X) \
    QV_ASSETS_TRACKS(X) \
    QV_ASSETS_TUTORIAL(X) \
    QV_ASSETS_UI(X) \
    QV_ASSETS_VARIABLES(X) \
    QV_ASSETS_VARIABLES_PLAYER(X) \
    QV_ASSETS_VARIABLES_PLAYER_CARVARIABLES(X)
// clang-format on

// A listed asset's field, and its entry in Fields(). Types are written with their namespace because
// many fields bear their type's name.
#define QV_REGISTRY_REF(path, Type, Name) Ref<Quarnvane::Type> Name;
// An entry named Foo expands to v("Foo", Foo);, so the asset's name is both the member and the
// key, and renaming it in the list changes both. The expansion relies on a parameter called v, so
// it only works inside a Fields body. The path is not used here or in QV_REGISTRY_REF.
#define QV_REGISTRY_VISIT(path, Type, Name) v(#Name, Name);
// A category without sub-categories: the listed assets and `all`.
#define QV_REGISTRY_CATEGORY(ASSETS) \
    template <class V>               \
    void Fields(V& v) {              \
        ASSETS(QV_REGISTRY_VISIT)    \
        v("all", all);               \
    }                                \
    ASSETS(QV_REGISTRY_REF)          \
    AssetList all

namespace Pellucor::Quarnvane {

// The class passes itself to AssetOf as the template argument, which gives the base its concrete
// type. The hub looks this asset up under the name in DV::kRegistryAssetName when none is set in
// the boot scene.
class AssetRegistry : public Engine::AssetOf<AssetRegistry> {
public:
    // These aliases come before the categories because the macros expand to Ref<...> and AssetList
    // inside the nested structs, where the names must already be declared. AssetList refers to the
    // base type Engine::Asset, so one list can hold assets of different types.
    template <class T>
    using Ref = Engine::AssetRef<T>;
    using AssetList = std::vector<Engine::AssetRef<Engine::Asset>>;

    // The pattern for a category without children: the macro writes Fields, then one Ref per
    // listed asset, then `all`. Fields can name members declared after it because member function
    // bodies are compiled once the class is complete.
    struct AvatarsCategory {
        // The macro ends in `AssetList all` without a semicolon, so the one here finishes that
        // declaration.
        QV_REGISTRY_CATEGORY(QV_ASSETS_AVATARS);
    };

    struct BotsCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_BOTS);
    };

    struct CameraCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_CAMERA);
    };

    struct CarCardsCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_CARCARDS);
    };

    // Written by hand because QV_REGISTRY_CATEGORY puts `all` straight after the listed assets and
    // leaves no room for sub-categories. The child structs come first so that they can be used as
    // member types below.
    struct CarPartsCategory {
        struct BodyCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_CARPARTS_BODY);
        };

        struct EngineCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_CARPARTS_ENGINE);
        };

        struct GlassCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_CARPARTS_GLASS);
        };

        struct PaintCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_CARPARTS_PAINT);
        };

        struct SponsorCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_CARPARTS_SPONSOR);
        };

        struct WheelsCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_CARPARTS_WHEELS);
        };

        // Takes no semicolon, since each expanded entry brings its own. These are the assets
        // listed for CarParts itself, apart from those of its children.
        QV_ASSETS_CARPARTS(QV_REGISTRY_REF)
        BodyCategory Body;
        // The children share their names with the values of CarPartType but not their order:
        // Wheels is 2 in the enum and last here. Choose a category by name, never by casting a
        // part type to a position.
        EngineCategory Engine;
        GlassCategory Glass;
        PaintCategory Paint;
        SponsorCategory Sponsor;
        WheelsCategory Wheels;
        // Nothing in this header fills `all` from the named fields. An asset added to a list macro
        // therefore also needs an entry in the category's `all` data, or code that walks `all`
        // will not meet it.
        AssetList all;

        // Has to match the member declarations above by hand. A sub-category that is declared but
        // not visited still compiles, yet no visitor reaches it, so its references stay as they
        // were constructed.
        template <class V>
        void Fields(V& v) {
            QV_ASSETS_CARPARTS(QV_REGISTRY_VISIT)
            v("Body", Body);
            v("Engine", Engine);
            v("Glass", Glass);
            v("Paint", Paint);
            v("Sponsor", Sponsor);
            v("Wheels", Wheels);
            v("all", all);
        }
    };

    struct CardPacksCategory {
        struct LevelUpCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_CARDPACKS_LEVELUP);
        };

        // Separate from the registry's own StoreCategory and from the one in EventsCategory; each
        // is scoped to its enclosing struct and expands a different list.
        struct StoreCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_CARDPACKS_STORE);
        };

        QV_ASSETS_CARDPACKS(QV_REGISTRY_REF)
        LevelUpCategory LevelUp;
        // Resolves to the StoreCategory nested just above, which hides the outer name within this
        // struct.
        StoreCategory Store;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            QV_ASSETS_CARDPACKS(QV_REGISTRY_VISIT)
            v("LevelUp", LevelUp);
            v("Store", Store);
            v("all", all);
        }
    };

    struct CarsCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_CARS);
    };

    struct EconomyCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_ECONOMY);
    };

    // The widest category: its own channels plus eight sub-categories, one of which, UI, has a
    // child of its own.
    struct EventsCategory {
        struct AnalyticsCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_EVENTS_ANALYTICS);
        };

        struct DebugCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_EVENTS_DEBUG);
        };

        struct PlayerCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_EVENTS_PLAYER);
        };

        struct ProfileCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_EVENTS_PROFILE);
        };

        struct RaceCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_EVENTS_RACE);
        };

        struct StoreCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_EVENTS_STORE);
        };

        struct TrackCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_EVENTS_TRACK);
        };

        // Needs the handwritten form because of its Debug child. The keys a visitor passes on the
        // way down to that child are Events, UI, Debug.
        struct UICategory {
            // Hides the DebugCategory of the enclosing EventsCategory, so the Debug member below
            // holds the UI debug list and not the general one.
            struct DebugCategory {
                QV_REGISTRY_CATEGORY(QV_ASSETS_EVENTS_UI_DEBUG);
            };

            QV_ASSETS_EVENTS_UI(QV_REGISTRY_REF)
            DebugCategory Debug;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                QV_ASSETS_EVENTS_UI(QV_REGISTRY_VISIT)
                v("Debug", Debug);
                v("all", all);
            }
        };

        QV_ASSETS_EVENTS(QV_REGISTRY_REF)
        AnalyticsCategory Analytics;
        // Uses the DebugCategory declared directly in EventsCategory; the one inside UICategory is
        // out of scope here.
        DebugCategory Debug;
        PlayerCategory Player;
        ProfileCategory Profile;
        RaceCategory Race;
        StoreCategory Store;
        TrackCategory Track;
        UICategory UI;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            // Visits the channels listed for Events itself first, then the children in the order
            // of their declarations, then `all`.
            QV_ASSETS_EVENTS(QV_REGISTRY_VISIT)
            v("Analytics", Analytics);
            v("Debug", Debug);
            v("Player", Player);
            v("Profile", Profile);
            v("Race", Race);
            v("Store", Store);
            v("Track", Track);
            v("UI", UI);
            v("all", all);
        }
    };

    struct FuelCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_FUEL);
    };

    struct HapticFeedbackCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_HAPTICFEEDBACK);
    };

    struct InputCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_INPUT);
    };

    struct LoginCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_LOGIN);
    };

    struct PlayerCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_PLAYER);
    };

    struct RaceCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_RACE);
    };

    struct RewardsCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_REWARDS);
    };

    // The one category with children but no assets of its own: there is no QV_ASSETS_STORE list,
    // so its members start directly with the sub-categories.
    struct StoreCategory {
        struct HardProductsCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_STORE_HARDPRODUCTS);
        };

        struct ItemsCategory {
            // Holds the zone offers' items. The struct of the same name in SettingsCategory is
            // another type built from another list, so the two cannot be assigned to each other.
            struct ZoneOffersCategory {
                QV_REGISTRY_CATEGORY(QV_ASSETS_STORE_ITEMS_ZONEOFFERS);
            };

            QV_ASSETS_STORE_ITEMS(QV_REGISTRY_REF)
            ZoneOffersCategory ZoneOffers;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                QV_ASSETS_STORE_ITEMS(QV_REGISTRY_VISIT)
                v("ZoneOffers", ZoneOffers);
                v("all", all);
            }
        };

        struct SettingsCategory {
            // Same name as the struct in ItemsCategory, but expands the settings list for the zone
            // offers.
            struct ZoneOffersCategory {
                QV_REGISTRY_CATEGORY(QV_ASSETS_STORE_SETTINGS_ZONEOFFERS);
            };

            QV_ASSETS_STORE_SETTINGS(QV_REGISTRY_REF)
            ZoneOffersCategory ZoneOffers;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                QV_ASSETS_STORE_SETTINGS(QV_REGISTRY_VISIT)
                v("ZoneOffers", ZoneOffers);
                v("all", all);
            }
        };

        struct SoftProductsCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_STORE_SOFTPRODUCTS);
        };

        struct VideoProductsCategory {
            QV_REGISTRY_CATEGORY(QV_ASSETS_STORE_VIDEOPRODUCTS);
        };

        HardProductsCategory HardProducts;
        ItemsCategory Items;
        SettingsCategory Settings;
        SoftProductsCategory SoftProducts;
        VideoProductsCategory VideoProducts;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            // No list macro is expanded before this line because Store lists no assets directly.
            // If it gains some, they go first here and first among the members.
            v("HardProducts", HardProducts);
            v("Items", Items);
            v("Settings", Settings);
            v("SoftProducts", SoftProducts);
            v("VideoProducts", VideoProducts);
            v("all", all);
        }
    };

    struct TracksCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_TRACKS);
    };

    struct TutorialCategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_TUTORIAL);
    };

    struct UICategory {
        QV_REGISTRY_CATEGORY(QV_ASSETS_UI);
    };

    struct VariablesCategory {
        // A category of variables about the player, unrelated to the top-level PlayerCategory or
        // to the one in EventsCategory.
        struct PlayerCategory {
            // The third level of nesting: its assets are reached as
            // Variables.Player.CarVariables.<name>.
            struct CarVariablesCategory {
                QV_REGISTRY_CATEGORY(QV_ASSETS_VARIABLES_PLAYER_CARVARIABLES);
            };

            QV_ASSETS_VARIABLES_PLAYER(QV_REGISTRY_REF)
            CarVariablesCategory CarVariables;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                QV_ASSETS_VARIABLES_PLAYER(QV_REGISTRY_VISIT)
                v("CarVariables", CarVariables);
                v("all", all);
            }
        };

        // Inside this struct PlayerCategory means the nested one, so the Player member below
        // carries the variables and their CarVariables child.
        QV_ASSETS_VARIABLES(QV_REGISTRY_REF)
        PlayerCategory Player;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            QV_ASSETS_VARIABLES(QV_REGISTRY_VISIT)
            v("Player", Player);
            v("all", all);
        }
    };

    // The registry itself has neither listed assets nor an `all`, only these 21 categories. A new
    // one needs its header included, its list added to QV_REGISTRY_ASSETS, a struct, a member here
    // and a line in Fields.
    AvatarsCategory Avatars;
    BotsCategory Bots;
    CameraCategory Camera;
    CarCardsCategory CarCards;
    CarPartsCategory CarParts;
    CardPacksCategory CardPacks;
    CarsCategory Cars;
    EconomyCategory Economy;
    EventsCategory Events;
    FuelCategory Fuel;
    HapticFeedbackCategory HapticFeedback;
    InputCategory Input;
    LoginCategory Login;
    PlayerCategory Player;
    RaceCategory Race;
    RewardsCategory Rewards;
    // At this level StoreCategory is the registry's own struct; those nested in CardPacks and
    // Events are not visible here.
    StoreCategory Store;
    TracksCategory Tracks;
    TutorialCategory Tutorial;
    UICategory UI;
    VariablesCategory Variables;

    // The visitor must accept a name with a category, an AssetRef of any listed type or an
    // AssetList, since the nested Fields pass all three. Members are passed as non-const lvalues,
    // so a visitor can fill them as well as read them.
    template <class V>
    void Fields(V& v) {
        // Each key is spelled like its member and follows the declaration order; a changed key no
        // longer matches the registry's JSON.
        v("Avatars", Avatars);
        v("Bots", Bots);
        v("Camera", Camera);
        v("CarCards", CarCards);
        v("CarParts", CarParts);
        v("CardPacks", CardPacks);
        v("Cars", Cars);
        v("Economy", Economy);
        v("Events", Events);
        v("Fuel", Fuel);
        v("HapticFeedback", HapticFeedback);
        v("Input", Input);
        v("Login", Login);
        v("Player", Player);
        v("Race", Race);
        v("Rewards", Rewards);
        v("Store", Store);
        v("Tracks", Tracks);
        v("Tutorial", Tutorial);
        v("UI", UI);
        v("Variables", Variables);
    }
};

}  // namespace Pellucor::Quarnvane
