#pragma once
// The one registry of shared data assets: definitions, products, remote economy sheets, event
// channels, variables and runtime sets, grouped in categories. The hub hands each named asset out
// through a getter of the same name.
//
// Each category names its assets in fields and also lists them in `all`; sub-categories are
// records of their own. Every value is designer data (data/assets/registry/AssetRegistry.json);
// code never writes it. A reference is written as the asset's name and resolved on first use.
//
// Asset types are written with their namespace because many fields bear their type's name.
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "hub/RegistryTypes.h"

namespace Pellucor::Quarnvane {

class AssetRegistry : public Engine::AssetOf<AssetRegistry> {
public:
    template <class T>
    using Ref = Engine::AssetRef<T>;
    using AssetList = std::vector<Engine::AssetRef<Engine::Asset>>;

    struct AvatarsCategory {
        Ref<Quarnvane::Avatars> Avatars;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("Avatars", Avatars);
            v("all", all);
        }
    };

    struct BotsCategory {
        Ref<Quarnvane::BotUsernameList> BotUsernameList;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("BotUsernameList", BotUsernameList);
            v("all", all);
        }
    };

    struct CameraCategory {
        Ref<Quarnvane::FollowCameraSettings> FollowCameraSettings;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("FollowCameraSettings", FollowCameraSettings);
            v("all", all);
        }
    };

    struct CarCardsCategory {
        Ref<Quarnvane::CarCard> CapriCard, DeltaCard, FalconCard, IllusionCard, OrionCard, ThunderCard;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("CapriCard", CapriCard);
            v("DeltaCard", DeltaCard);
            v("FalconCard", FalconCard);
            v("IllusionCard", IllusionCard);
            v("OrionCard", OrionCard);
            v("ThunderCard", ThunderCard);
            v("all", all);
        }
    };

    struct CarPartsCategory {
        struct BodyCategory {
            Ref<Quarnvane::CarPart> BoastSideSkirt, DingoDiffuser, FlashDiffuser, MastHood, MobySpoiler,
                MomentSpoiler, ShellSideSkirt, SkullyHood, StarterBody;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("BoastSideSkirt", BoastSideSkirt);
                v("DingoDiffuser", DingoDiffuser);
                v("FlashDiffuser", FlashDiffuser);
                v("MastHood", MastHood);
                v("MobySpoiler", MobySpoiler);
                v("MomentSpoiler", MomentSpoiler);
                v("ShellSideSkirt", ShellSideSkirt);
                v("SkullyHood", SkullyHood);
                v("StarterBody", StarterBody);
                v("all", all);
            }
        };

        struct EngineCategory {
            Ref<Quarnvane::CarPart> Cobra, Commando, Duke, Jet, Nailer, Rocket, StarterEngine, Supah, Wildcat;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("Cobra", Cobra);
                v("Commando", Commando);
                v("Duke", Duke);
                v("Jet", Jet);
                v("Nailer", Nailer);
                v("Rocket", Rocket);
                v("StarterEngine", StarterEngine);
                v("Supah", Supah);
                v("Wildcat", Wildcat);
                v("all", all);
            }
        };

        struct GlassCategory {
            Ref<Quarnvane::CarPart> BlackGlass, BlueGlass, BronzeGlass, CharcoalGlass, GreenGlass, PinkGlass,
                RainbowGlass, StarterGlass, YellowGlass;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("BlackGlass", BlackGlass);
                v("BlueGlass", BlueGlass);
                v("BronzeGlass", BronzeGlass);
                v("CharcoalGlass", CharcoalGlass);
                v("GreenGlass", GreenGlass);
                v("PinkGlass", PinkGlass);
                v("RainbowGlass", RainbowGlass);
                v("StarterGlass", StarterGlass);
                v("YellowGlass", YellowGlass);
                v("all", all);
            }
        };

        struct PaintCategory {
            Ref<Quarnvane::CarPart> Black, Blue, Gold, Green, Orange, Purple, Red, Silver, StarterWhite;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("Black", Black);
                v("Blue", Blue);
                v("Gold", Gold);
                v("Green", Green);
                v("Orange", Orange);
                v("Purple", Purple);
                v("Red", Red);
                v("Silver", Silver);
                v("StarterWhite", StarterWhite);
                v("all", all);
            }
        };

        struct SponsorCategory {
            Ref<Quarnvane::CarPart> Sponsor1, Sponsor2, Sponsor3, Sponsor4, Sponsor5, Sponsor6, Sponsor7,
                Sponsor8, StarterSponsor;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("Sponsor1", Sponsor1);
                v("Sponsor2", Sponsor2);
                v("Sponsor3", Sponsor3);
                v("Sponsor4", Sponsor4);
                v("Sponsor5", Sponsor5);
                v("Sponsor6", Sponsor6);
                v("Sponsor7", Sponsor7);
                v("Sponsor8", Sponsor8);
                v("StarterSponsor", StarterSponsor);
                v("all", all);
            }
        };

        struct WheelsCategory {
            Ref<Quarnvane::CarPart> Aurora, Cyclone, Datum, Factory, Ruler, StarterWheels, Stratus, Wolf,
                Wraith;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("Aurora", Aurora);
                v("Cyclone", Cyclone);
                v("Datum", Datum);
                v("Factory", Factory);
                v("Ruler", Ruler);
                v("StarterWheels", StarterWheels);
                v("Stratus", Stratus);
                v("Wolf", Wolf);
                v("Wraith", Wraith);
                v("all", all);
            }
        };

        Ref<Quarnvane::CarPartList> CarPartList;
        BodyCategory Body;
        EngineCategory Engine;
        GlassCategory Glass;
        PaintCategory Paint;
        SponsorCategory Sponsor;
        WheelsCategory Wheels;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("CarPartList", CarPartList);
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
            Ref<Quarnvane::CardPack> LevelUpBronzePack, LevelUpGoldPack, LevelUpPlatinumPack,
                LevelUpSilverPack;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("LevelUpBronzePack", LevelUpBronzePack);
                v("LevelUpGoldPack", LevelUpGoldPack);
                v("LevelUpPlatinumPack", LevelUpPlatinumPack);
                v("LevelUpSilverPack", LevelUpSilverPack);
                v("all", all);
            }
        };

        struct StoreCategory {
            Ref<Quarnvane::CardPack> BronzeStorePack, GoldStorePack, PlatinumStorePack, SilverStorePack;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("BronzeStorePack", BronzeStorePack);
                v("GoldStorePack", GoldStorePack);
                v("PlatinumStorePack", PlatinumStorePack);
                v("SilverStorePack", SilverStorePack);
                v("all", all);
            }
        };

        Ref<Quarnvane::CardPack> BronzeCarPack, BronzePack, FreePack, GoldCarPack, GoldPack, PlatinumCarPack,
            PlatinumPack, PlatinumWelcomePack, PodiumPack, SilverCarPack, SilverPack, TutorialPack;
        LevelUpCategory LevelUp;
        StoreCategory Store;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("BronzeCarPack", BronzeCarPack);
            v("BronzePack", BronzePack);
            v("FreePack", FreePack);
            v("GoldCarPack", GoldCarPack);
            v("GoldPack", GoldPack);
            v("PlatinumCarPack", PlatinumCarPack);
            v("PlatinumPack", PlatinumPack);
            v("PlatinumWelcomePack", PlatinumWelcomePack);
            v("PodiumPack", PodiumPack);
            v("SilverCarPack", SilverCarPack);
            v("SilverPack", SilverPack);
            v("TutorialPack", TutorialPack);
            v("LevelUp", LevelUp);
            v("Store", Store);
            v("all", all);
        }
    };

    struct CarsCategory {
        Ref<Quarnvane::CarPhysicsSettings> Capri, Delta, Falcon, Illusion, Orion, Thunder;
        Ref<Quarnvane::CarDefinitionList> CarDefinitionList;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("Capri", Capri);
            v("Delta", Delta);
            v("Falcon", Falcon);
            v("Illusion", Illusion);
            v("Orion", Orion);
            v("Thunder", Thunder);
            v("CarDefinitionList", CarDefinitionList);
            v("all", all);
        }
    };

    struct EconomyCategory {
        Ref<Quarnvane::RemoteEscalatingDailyRewards> EscalatingDailyRewardSettings;
        Ref<Quarnvane::RemoteRaceRewards> RaceCostsAndRewards;
        Ref<Quarnvane::RemoteBonusCardRotation> RemoteBonusCardRotation;
        Ref<Quarnvane::RemoteBotSettings> RemoteBotSettings;
        Ref<Quarnvane::RemoteCarCardAmounts> RemoteCarCardAmounts;
        Ref<Quarnvane::RemoteCarCardCurrencyCosts> RemoteCarCardCurrencyCosts;
        Ref<Quarnvane::RemoteCardPackContents> RemoteCardPackContents;
        Ref<Quarnvane::RemoteCarPackRotation> RemoteCarPackRotation;
        Ref<Quarnvane::RemoteCuratedCardPacks> RemoteCuratedCardPacks;
        Ref<Quarnvane::RemoteDailyDeals> RemoteDailyDeals;
        Ref<Quarnvane::RemoteFixedRaces> RemoteFixedRaces;
        Ref<Quarnvane::RemoteHardProducts> RemoteHardProducts;
        Ref<Quarnvane::RemotePlayerProgression> RemotePlayerProgression;
        Ref<Quarnvane::RemotePlayerProgressionRewards> RemotePlayerProgressionRewards;
        Ref<Quarnvane::RemoteQuarnStashTiers> RemoteQuarnStashTiers;
        Ref<Quarnvane::RemoteSoftProducts> RemoteSoftProducts;
        Ref<Quarnvane::RemoteStartPackage> RemoteStartPackage;
        Ref<Quarnvane::RemoteStoreItems> RemoteStoreItems;
        Ref<Quarnvane::RemoteStoreOffers> RemoteStoreOffers;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("EscalatingDailyRewardSettings", EscalatingDailyRewardSettings);
            v("RaceCostsAndRewards", RaceCostsAndRewards);
            v("RemoteBonusCardRotation", RemoteBonusCardRotation);
            v("RemoteBotSettings", RemoteBotSettings);
            v("RemoteCarCardAmounts", RemoteCarCardAmounts);
            v("RemoteCarCardCurrencyCosts", RemoteCarCardCurrencyCosts);
            v("RemoteCardPackContents", RemoteCardPackContents);
            v("RemoteCarPackRotation", RemoteCarPackRotation);
            v("RemoteCuratedCardPacks", RemoteCuratedCardPacks);
            v("RemoteDailyDeals", RemoteDailyDeals);
            v("RemoteFixedRaces", RemoteFixedRaces);
            v("RemoteHardProducts", RemoteHardProducts);
            v("RemotePlayerProgression", RemotePlayerProgression);
            v("RemotePlayerProgressionRewards", RemotePlayerProgressionRewards);
            v("RemoteQuarnStashTiers", RemoteQuarnStashTiers);
            v("RemoteSoftProducts", RemoteSoftProducts);
            v("RemoteStartPackage", RemoteStartPackage);
            v("RemoteStoreItems", RemoteStoreItems);
            v("RemoteStoreOffers", RemoteStoreOffers);
            v("all", all);
        }
    };

    struct EventsCategory {
        struct AnalyticsCategory {
            Ref<Quarnvane::VoidEventChannel> InitAnalyticsChannel;
            Ref<Quarnvane::BoolEventChannel> InitAnalyticsDoneChannel;
            Ref<Quarnvane::SendAnalyticsEventChannel> SendAnalyticsEventChannel;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("InitAnalyticsChannel", InitAnalyticsChannel);
                v("InitAnalyticsDoneChannel", InitAnalyticsDoneChannel);
                v("SendAnalyticsEventChannel", SendAnalyticsEventChannel);
                v("all", all);
            }
        };

        struct DebugCategory {
            Ref<Quarnvane::CarEventChannel> DebugCarEvent;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("DebugCarEvent", DebugCarEvent);
                v("all", all);
            }
        };

        struct PlayerCategory {
            Ref<Quarnvane::VoidEventChannel> DespawnPlayersChannel, PlayerDidChangeCarChannel,
                SpawnPlayersChannel;
            Ref<Quarnvane::MenuCarSpawnedEventChannel> MenuCarSpawnedEventChannel;
            Ref<Quarnvane::IntEventChannel> PlayerAvatarChangedChannel;
            Ref<Quarnvane::PlayerDespawnedEventChannel> PlayerDespawnedChannel;
            Ref<Quarnvane::PlayerSpawnedEventChannel> PlayerSpawnedChannel;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("DespawnPlayersChannel", DespawnPlayersChannel);
                v("PlayerDidChangeCarChannel", PlayerDidChangeCarChannel);
                v("SpawnPlayersChannel", SpawnPlayersChannel);
                v("MenuCarSpawnedEventChannel", MenuCarSpawnedEventChannel);
                v("PlayerAvatarChangedChannel", PlayerAvatarChangedChannel);
                v("PlayerDespawnedChannel", PlayerDespawnedChannel);
                v("PlayerSpawnedChannel", PlayerSpawnedChannel);
                v("all", all);
            }
        };

        struct ProfileCategory {
            Ref<Quarnvane::VoidEventChannel> AudioSettingsChangedEventChannel, LoadPlayerProfileChannel,
                LoadPlayerProfileDoneChannel, PlayerInventoryChangedChannel, SavePlayerProfileDoneChannel;
            Ref<Quarnvane::CardPackAwardedEventChannel> CardPackAwardedChannel;
            Ref<Quarnvane::CardPackEventChannel> CardPackConsumedChannel, CardPackWasQueuedChannel;
            Ref<Quarnvane::IntEventChannel> CardPackUnpackingStartedChannel;
            Ref<Quarnvane::ChangedLineupEventChannel> ChangedLineupEventChannel;
            Ref<Quarnvane::DidReceiveCurrencyEventChannel> DidReceiveCurrencyEventChannel;
            Ref<Quarnvane::FuelChangedEventChannel> FuelChangedEventChannel;
            Ref<Quarnvane::WalletChangedEventChannel> TrophiesChangedEventChannel, WalletChangedEventChannel;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("AudioSettingsChangedEventChannel", AudioSettingsChangedEventChannel);
                v("LoadPlayerProfileChannel", LoadPlayerProfileChannel);
                v("LoadPlayerProfileDoneChannel", LoadPlayerProfileDoneChannel);
                v("PlayerInventoryChangedChannel", PlayerInventoryChangedChannel);
                v("SavePlayerProfileDoneChannel", SavePlayerProfileDoneChannel);
                v("CardPackAwardedChannel", CardPackAwardedChannel);
                v("CardPackConsumedChannel", CardPackConsumedChannel);
                v("CardPackWasQueuedChannel", CardPackWasQueuedChannel);
                v("CardPackUnpackingStartedChannel", CardPackUnpackingStartedChannel);
                v("ChangedLineupEventChannel", ChangedLineupEventChannel);
                v("DidReceiveCurrencyEventChannel", DidReceiveCurrencyEventChannel);
                v("FuelChangedEventChannel", FuelChangedEventChannel);
                v("TrophiesChangedEventChannel", TrophiesChangedEventChannel);
                v("WalletChangedEventChannel", WalletChangedEventChannel);
                v("all", all);
            }
        };

        struct RaceCategory {
            Ref<Quarnvane::CarCompleteLapEventChannel> CarCompletedLapChannel;
            Ref<Quarnvane::CarFinishedEventChannel> CarFinishedChannel;
            Ref<Quarnvane::LoadRaceEventChannel> LoadRaceEventChannel;
            Ref<Quarnvane::VoidEventChannel> OpponentsFoundChannel, RaceLoadedChannel, RaceStartedChannel,
                RaceStartingChannel, StartBotsChannel;
            Ref<Quarnvane::PlayerCollisionEventChannel> PlayerCollisionEventChannel;
            Ref<Quarnvane::PositionCarEventChannel> PositionCarChannel;
            Ref<Quarnvane::RaceFinishedEventChannel> RaceFinishedChannel;
            Ref<Quarnvane::IntEventChannel> RaceStartCountdownChannel;
            Ref<Quarnvane::RaceStateEventChannel> RaceStateChangedChannel;
            Ref<Quarnvane::FloatEventChannel> RaceWillEndChannel;
            Ref<Quarnvane::RepositionCarEventChannel> RepositionCarEventChannel;
            Ref<Quarnvane::TrackTriggerEventChannel> TrackTriggerChannel;
            Ref<Quarnvane::TutorialTriggerEventChannel> TutorialTriggerEventChannel;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("CarCompletedLapChannel", CarCompletedLapChannel);
                v("CarFinishedChannel", CarFinishedChannel);
                v("LoadRaceEventChannel", LoadRaceEventChannel);
                v("OpponentsFoundChannel", OpponentsFoundChannel);
                v("RaceLoadedChannel", RaceLoadedChannel);
                v("RaceStartedChannel", RaceStartedChannel);
                v("RaceStartingChannel", RaceStartingChannel);
                v("StartBotsChannel", StartBotsChannel);
                v("PlayerCollisionEventChannel", PlayerCollisionEventChannel);
                v("PositionCarChannel", PositionCarChannel);
                v("RaceFinishedChannel", RaceFinishedChannel);
                v("RaceStartCountdownChannel", RaceStartCountdownChannel);
                v("RaceStateChangedChannel", RaceStateChangedChannel);
                v("RaceWillEndChannel", RaceWillEndChannel);
                v("RepositionCarEventChannel", RepositionCarEventChannel);
                v("TrackTriggerChannel", TrackTriggerChannel);
                v("TutorialTriggerEventChannel", TutorialTriggerEventChannel);
                v("all", all);
            }
        };

        struct StoreCategory {
            Ref<Quarnvane::DynamicSoftPurchaseStartedChannel> DynamicSoftPurchaseStartedChannel;
            Ref<Quarnvane::PurchaseStartedChannel> PurchaseStartedChannel;
            Ref<Quarnvane::PurchaseUpdatedChannel> PurchaseUpdatedChannel;
            Ref<Quarnvane::SoftPurchaseStartedChannel> SoftPurchaseStartedChannel;
            Ref<Quarnvane::VideoPurchaseStartedChannel> VideoPurchaseStartedChannel;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("DynamicSoftPurchaseStartedChannel", DynamicSoftPurchaseStartedChannel);
                v("PurchaseStartedChannel", PurchaseStartedChannel);
                v("PurchaseUpdatedChannel", PurchaseUpdatedChannel);
                v("SoftPurchaseStartedChannel", SoftPurchaseStartedChannel);
                v("VideoPurchaseStartedChannel", VideoPurchaseStartedChannel);
                v("all", all);
            }
        };

        struct TrackCategory {
            Ref<Quarnvane::VoidEventChannel> GarageLoadedChannel, LoadGarageChannel,
                SceneLoadedInBackgroundChannel, TrackLoadedChannel, TrackUnloadedChannel;
            Ref<Quarnvane::LoadTrackSceneChannel> LoadTrackSceneChannel;
            Ref<Quarnvane::StringEventChannel> TrackLoadFailedChannel;
            Ref<Quarnvane::FloatEventChannel> TrackLoadProgressChannel;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("GarageLoadedChannel", GarageLoadedChannel);
                v("LoadGarageChannel", LoadGarageChannel);
                v("SceneLoadedInBackgroundChannel", SceneLoadedInBackgroundChannel);
                v("TrackLoadedChannel", TrackLoadedChannel);
                v("TrackUnloadedChannel", TrackUnloadedChannel);
                v("LoadTrackSceneChannel", LoadTrackSceneChannel);
                v("TrackLoadFailedChannel", TrackLoadFailedChannel);
                v("TrackLoadProgressChannel", TrackLoadProgressChannel);
                v("all", all);
            }
        };

        struct UICategory {
            struct DebugCategory {
                Ref<Quarnvane::VoidEventChannel> FinishRaceNowChannel;
                AssetList all;

                template <class V>
                void Fields(V& v) {
                    v("FinishRaceNowChannel", FinishRaceNowChannel);
                    v("all", all);
                }
            };

            Ref<Quarnvane::VoidEventChannel> DisableClockAndPositionChannel, EnableClockAndPositionChannel,
                EnablePositionChannel, GarageDoorClosingEvent, GarageDoorOpenedEvent, HUDHasFadedInChannel,
                OpenGarageDoorChannel, PopupClosedChannel, RefreshCardPackSlotsChannel,
                RefreshMenuEventChannel, ResetTutorialActivationChannel, StartRaceChannel,
                ZoneUnlockAnimationCompletedChannel;
            Ref<Quarnvane::SelectedCarPartChangedEvent> EquippedCarPartChangedEvent,
                SelectedCarPartChangedEvent;
            Ref<Quarnvane::StringEventChannel> GarageCameraSubSceneEventChannel;
            Ref<Quarnvane::GarageScreenChangedEvent> GarageScreenChangedEvent;
            Ref<Quarnvane::MenuScreenEvent> LoadGarageWithMenuChannel, MenuScreenVisibilityChannel;
            Ref<Quarnvane::MenuCameraLoadedEvent> MenuCameraLoadedEvent;
            Ref<Quarnvane::MenuSoundEventChannel> MenuSoundEventChannel;
            Ref<Quarnvane::BoolEventChannel> PauseGameChannel;
            Ref<Quarnvane::QuarnStashEventChannel> QuarnStashEventChannel;
            Ref<Quarnvane::ShowPopupEventChannel> ShowPopupEventChannel;
            Ref<Quarnvane::BoolVariable> WrongWayWarning;
            DebugCategory Debug;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("DisableClockAndPositionChannel", DisableClockAndPositionChannel);
                v("EnableClockAndPositionChannel", EnableClockAndPositionChannel);
                v("EnablePositionChannel", EnablePositionChannel);
                v("GarageDoorClosingEvent", GarageDoorClosingEvent);
                v("GarageDoorOpenedEvent", GarageDoorOpenedEvent);
                v("HUDHasFadedInChannel", HUDHasFadedInChannel);
                v("OpenGarageDoorChannel", OpenGarageDoorChannel);
                v("PopupClosedChannel", PopupClosedChannel);
                v("RefreshCardPackSlotsChannel", RefreshCardPackSlotsChannel);
                v("RefreshMenuEventChannel", RefreshMenuEventChannel);
                v("ResetTutorialActivationChannel", ResetTutorialActivationChannel);
                v("StartRaceChannel", StartRaceChannel);
                v("ZoneUnlockAnimationCompletedChannel", ZoneUnlockAnimationCompletedChannel);
                v("EquippedCarPartChangedEvent", EquippedCarPartChangedEvent);
                v("SelectedCarPartChangedEvent", SelectedCarPartChangedEvent);
                v("GarageCameraSubSceneEventChannel", GarageCameraSubSceneEventChannel);
                v("GarageScreenChangedEvent", GarageScreenChangedEvent);
                v("LoadGarageWithMenuChannel", LoadGarageWithMenuChannel);
                v("MenuScreenVisibilityChannel", MenuScreenVisibilityChannel);
                v("MenuCameraLoadedEvent", MenuCameraLoadedEvent);
                v("MenuSoundEventChannel", MenuSoundEventChannel);
                v("PauseGameChannel", PauseGameChannel);
                v("QuarnStashEventChannel", QuarnStashEventChannel);
                v("ShowPopupEventChannel", ShowPopupEventChannel);
                v("WrongWayWarning", WrongWayWarning);
                v("Debug", Debug);
                v("all", all);
            }
        };

        Ref<Quarnvane::VoidEventChannel> BootstrapDoneChannel;
        AnalyticsCategory Analytics;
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
            v("BootstrapDoneChannel", BootstrapDoneChannel);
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
        Ref<Quarnvane::Fuel> Hyper, Juice, Lightning, LowTest, Pronto, Special, Torpedo, Twister;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("Hyper", Hyper);
            v("Juice", Juice);
            v("Lightning", Lightning);
            v("LowTest", LowTest);
            v("Pronto", Pronto);
            v("Special", Special);
            v("Torpedo", Torpedo);
            v("Twister", Twister);
            v("all", all);
        }
    };

    struct HapticFeedbackCategory {
        Ref<Quarnvane::HapticEffectList> HapticEffectList;
        Ref<Quarnvane::HapticFeedbackSettings> HapticFeedbackSettings, HapticFeedbackSettingsQuilloOriginal;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("HapticEffectList", HapticEffectList);
            v("HapticFeedbackSettings", HapticFeedbackSettings);
            v("HapticFeedbackSettingsQuilloOriginal", HapticFeedbackSettingsQuilloOriginal);
            v("all", all);
        }
    };

    struct InputCategory {
        Ref<Quarnvane::InputReader> InputReader;
        Ref<Quarnvane::JoystickConfiguration> JoystickConfiguration;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("InputReader", InputReader);
            v("JoystickConfiguration", JoystickConfiguration);
            v("all", all);
        }
    };

    struct LoginCategory {
        Ref<Quarnvane::Pellucorians> Pellucorians;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("Pellucorians", Pellucorians);
            v("all", all);
        }
    };

    struct PlayerCategory {
        Ref<Quarnvane::IntEventChannel> GainXpChannel;
        Ref<Quarnvane::LevelUpRewardImages> LevelUpRewardImages;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("GainXpChannel", GainXpChannel);
            v("LevelUpRewardImages", LevelUpRewardImages);
            v("all", all);
        }
    };

    struct RaceCategory {
        Ref<Quarnvane::RaceScoreboard> RaceScoreboard;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("RaceScoreboard", RaceScoreboard);
            v("all", all);
        }
    };

    struct RewardsCategory {
        Ref<Quarnvane::CardGainRarityMultiplierSettings> CardGainRarityMultiplierSettings;
        Ref<Quarnvane::CardPackRewards> CarPartRewards, CarRewards, FuelRewards, TutorialCarPartReward,
            TutorialFuelReward;
        Ref<Quarnvane::LevelUpPackRewardList> LevelUpRewards;
        Ref<Quarnvane::RaceRewardCardPackCycle> RaceRewardCycle;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("CardGainRarityMultiplierSettings", CardGainRarityMultiplierSettings);
            v("CarPartRewards", CarPartRewards);
            v("CarRewards", CarRewards);
            v("FuelRewards", FuelRewards);
            v("TutorialCarPartReward", TutorialCarPartReward);
            v("TutorialFuelReward", TutorialFuelReward);
            v("LevelUpRewards", LevelUpRewards);
            v("RaceRewardCycle", RaceRewardCycle);
            v("all", all);
        }
    };

    struct StoreCategory {
        struct HardProductsCategory {
            Ref<Quarnvane::IapProduct> ArgentinaOffer, AustraliaOffer, FranceOffer, Gems0, Gems1, Gems2,
                Gems3, Gems4, Gems5, JapanOffer, QuarnRiches1Product, QuarnRiches2Product,
                QuarnRiches3Product, QuarnRichesAllProduct, QuarnRoyalty1Product, QuarnRoyalty2Product,
                QuarnRoyalty3Product, QuarnRoyaltyAllProduct, QuarnStashTier2, QuarnStashTier3,
                QuarnStashTier4, QuarnStashTier5, QuarnStashTier6, QuarnStashTier7, QuarnStashTier8,
                QuarnStashTier9, QuarnStashTier10, QuarnStashTier11, QuarnStashTier12, QuarnStashTier13,
                QuarnStashTier14, QuarnStashTier15, SpainOffer, StartPackage2, SwedenOffer, USAOffer,
                WelcomePack;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("ArgentinaOffer", ArgentinaOffer);
                v("AustraliaOffer", AustraliaOffer);
                v("FranceOffer", FranceOffer);
                v("Gems0", Gems0);
                v("Gems1", Gems1);
                v("Gems2", Gems2);
                v("Gems3", Gems3);
                v("Gems4", Gems4);
                v("Gems5", Gems5);
                v("JapanOffer", JapanOffer);
                v("QuarnRiches1Product", QuarnRiches1Product);
                v("QuarnRiches2Product", QuarnRiches2Product);
                v("QuarnRiches3Product", QuarnRiches3Product);
                v("QuarnRichesAllProduct", QuarnRichesAllProduct);
                v("QuarnRoyalty1Product", QuarnRoyalty1Product);
                v("QuarnRoyalty2Product", QuarnRoyalty2Product);
                v("QuarnRoyalty3Product", QuarnRoyalty3Product);
                v("QuarnRoyaltyAllProduct", QuarnRoyaltyAllProduct);
                v("QuarnStashTier2", QuarnStashTier2);
                v("QuarnStashTier3", QuarnStashTier3);
                v("QuarnStashTier4", QuarnStashTier4);
                v("QuarnStashTier5", QuarnStashTier5);
                v("QuarnStashTier6", QuarnStashTier6);
                v("QuarnStashTier7", QuarnStashTier7);
                v("QuarnStashTier8", QuarnStashTier8);
                v("QuarnStashTier9", QuarnStashTier9);
                v("QuarnStashTier10", QuarnStashTier10);
                v("QuarnStashTier11", QuarnStashTier11);
                v("QuarnStashTier12", QuarnStashTier12);
                v("QuarnStashTier13", QuarnStashTier13);
                v("QuarnStashTier14", QuarnStashTier14);
                v("QuarnStashTier15", QuarnStashTier15);
                v("SpainOffer", SpainOffer);
                v("StartPackage2", StartPackage2);
                v("SwedenOffer", SwedenOffer);
                v("USAOffer", USAOffer);
                v("WelcomePack", WelcomePack);
                v("all", all);
            }
        };

        struct ItemsCategory {
            struct ZoneOffersCategory {
                Ref<Quarnvane::StoreItem> ArgentinaOfferItem, AustraliaOfferItem, FranceOfferItem,
                    JapanOfferItem, SpainOfferItem, SwedenOfferItem, USAOfferItem;
                AssetList all;

                template <class V>
                void Fields(V& v) {
                    v("ArgentinaOfferItem", ArgentinaOfferItem);
                    v("AustraliaOfferItem", AustraliaOfferItem);
                    v("FranceOfferItem", FranceOfferItem);
                    v("JapanOfferItem", JapanOfferItem);
                    v("SpainOfferItem", SpainOfferItem);
                    v("SwedenOfferItem", SwedenOfferItem);
                    v("USAOfferItem", USAOfferItem);
                    v("all", all);
                }
            };

            Ref<Quarnvane::StoreItem> AvatarSpin, BronzeCardPack, DailyDealsItem, DailyFuel, DailyGold,
                FirstPurchaseGift, FreeCardPack, FuelPack_Hyper, FuelPack_Hyper_Large, FuelPack_Hyper_Small,
                FuelPack_Juice, FuelPack_Juice_Large, FuelPack_Juice_Small, FuelPack_Lightning,
                FuelPack_Lightning_Large, FuelPack_Lightning_Small, FuelPack_LowTest, FuelPack_Pronto,
                FuelPack_Pronto_Large, FuelPack_Pronto_Small, FuelPack_Special, FuelPack_Torpedo,
                FuelPack_Torpedo_Large, FuelPack_Torpedo_Small, FuelPack_Twister, FuelPack_Twister_Large,
                FuelPack_Twister_Small, GemsCurrencyBehemothPack, GemsCurrencyHugePack, GemsCurrencyLargePack,
                GemsCurrencyPack, GemsCurrencySmallPack, GemsCurrencyTinyPack, GoldCardPack, GoldCoins1,
                GoldCoins2, GoldCoins3, GoldCoins4, GoldCoins5, GoldCoins6, PlatinumCardPack,
                QueueFullUnlockPack, QuarnRiches1, QuarnRiches2, QuarnRiches3, QuarnRichesAll, QuarnRoyalty1,
                QuarnRoyalty2, QuarnRoyalty3, QuarnRoyaltyAll, SilverCardPack, UnlockLootBoxPack,
                WelcomePackItem;
            ZoneOffersCategory ZoneOffers;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("AvatarSpin", AvatarSpin);
                v("BronzeCardPack", BronzeCardPack);
                v("DailyDealsItem", DailyDealsItem);
                v("DailyFuel", DailyFuel);
                v("DailyGold", DailyGold);
                v("FirstPurchaseGift", FirstPurchaseGift);
                v("FreeCardPack", FreeCardPack);
                v("FuelPack_Hyper", FuelPack_Hyper);
                v("FuelPack_Hyper_Large", FuelPack_Hyper_Large);
                v("FuelPack_Hyper_Small", FuelPack_Hyper_Small);
                v("FuelPack_Juice", FuelPack_Juice);
                v("FuelPack_Juice_Large", FuelPack_Juice_Large);
                v("FuelPack_Juice_Small", FuelPack_Juice_Small);
                v("FuelPack_Lightning", FuelPack_Lightning);
                v("FuelPack_Lightning_Large", FuelPack_Lightning_Large);
                v("FuelPack_Lightning_Small", FuelPack_Lightning_Small);
                v("FuelPack_LowTest", FuelPack_LowTest);
                v("FuelPack_Pronto", FuelPack_Pronto);
                v("FuelPack_Pronto_Large", FuelPack_Pronto_Large);
                v("FuelPack_Pronto_Small", FuelPack_Pronto_Small);
                v("FuelPack_Special", FuelPack_Special);
                v("FuelPack_Torpedo", FuelPack_Torpedo);
                v("FuelPack_Torpedo_Large", FuelPack_Torpedo_Large);
                v("FuelPack_Torpedo_Small", FuelPack_Torpedo_Small);
                v("FuelPack_Twister", FuelPack_Twister);
                v("FuelPack_Twister_Large", FuelPack_Twister_Large);
                v("FuelPack_Twister_Small", FuelPack_Twister_Small);
                v("GemsCurrencyBehemothPack", GemsCurrencyBehemothPack);
                v("GemsCurrencyHugePack", GemsCurrencyHugePack);
                v("GemsCurrencyLargePack", GemsCurrencyLargePack);
                v("GemsCurrencyPack", GemsCurrencyPack);
                v("GemsCurrencySmallPack", GemsCurrencySmallPack);
                v("GemsCurrencyTinyPack", GemsCurrencyTinyPack);
                v("GoldCardPack", GoldCardPack);
                v("GoldCoins1", GoldCoins1);
                v("GoldCoins2", GoldCoins2);
                v("GoldCoins3", GoldCoins3);
                v("GoldCoins4", GoldCoins4);
                v("GoldCoins5", GoldCoins5);
                v("GoldCoins6", GoldCoins6);
                v("PlatinumCardPack", PlatinumCardPack);
                v("QueueFullUnlockPack", QueueFullUnlockPack);
                v("QuarnRiches1", QuarnRiches1);
                v("QuarnRiches2", QuarnRiches2);
                v("QuarnRiches3", QuarnRiches3);
                v("QuarnRichesAll", QuarnRichesAll);
                v("QuarnRoyalty1", QuarnRoyalty1);
                v("QuarnRoyalty2", QuarnRoyalty2);
                v("QuarnRoyalty3", QuarnRoyalty3);
                v("QuarnRoyaltyAll", QuarnRoyaltyAll);
                v("SilverCardPack", SilverCardPack);
                v("UnlockLootBoxPack", UnlockLootBoxPack);
                v("WelcomePackItem", WelcomePackItem);
                v("ZoneOffers", ZoneOffers);
                v("all", all);
            }
        };

        struct SettingsCategory {
            struct ZoneOffersCategory {
                Ref<Quarnvane::StoreOfferSetting> ArgentinaOfferSettings, AustraliaOfferSettings,
                    FranceOfferSettings, JapanOfferSettings, SpainOfferSettings, SwedenOfferSettings,
                    USAOfferSettings;
                AssetList all;

                template <class V>
                void Fields(V& v) {
                    v("ArgentinaOfferSettings", ArgentinaOfferSettings);
                    v("AustraliaOfferSettings", AustraliaOfferSettings);
                    v("FranceOfferSettings", FranceOfferSettings);
                    v("JapanOfferSettings", JapanOfferSettings);
                    v("SpainOfferSettings", SpainOfferSettings);
                    v("SwedenOfferSettings", SwedenOfferSettings);
                    v("USAOfferSettings", USAOfferSettings);
                    v("all", all);
                }
            };

            Ref<Quarnvane::StoreOfferSetting> AvatarsOfferSettings, BuyAllTrifoldOfferSettings,
                DailyDealsOfferSettings, FirstPurchaseBonusSettings, FuelOfferSettings, GemsOfferSettings,
                GoldOfferSettings, PacksOfferSettings, StartPackageOfferSettings, WelcomePackOfferSettings;
            ZoneOffersCategory ZoneOffers;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("AvatarsOfferSettings", AvatarsOfferSettings);
                v("BuyAllTrifoldOfferSettings", BuyAllTrifoldOfferSettings);
                v("DailyDealsOfferSettings", DailyDealsOfferSettings);
                v("FirstPurchaseBonusSettings", FirstPurchaseBonusSettings);
                v("FuelOfferSettings", FuelOfferSettings);
                v("GemsOfferSettings", GemsOfferSettings);
                v("GoldOfferSettings", GoldOfferSettings);
                v("PacksOfferSettings", PacksOfferSettings);
                v("StartPackageOfferSettings", StartPackageOfferSettings);
                v("WelcomePackOfferSettings", WelcomePackOfferSettings);
                v("ZoneOffers", ZoneOffers);
                v("all", all);
            }
        };

        struct SoftProductsCategory {
            Ref<Quarnvane::SoftProduct> AvatarSpinProduct, BronzeCardProduct, DailyFreePackSoftProduct,
                DailyGoldFreeProduct, FirstPurchaseGiftProduct, FuelProduct_Hyper, FuelProduct_Hyper_Large,
                FuelProduct_Hyper_Small, FuelProduct_Juice, FuelProduct_Juice_Large, FuelProduct_Juice_Small,
                FuelProduct_Lightning, FuelProduct_Lightning_Large, FuelProduct_Lightning_Small,
                FuelProduct_LowTest, FuelProduct_Pronto, FuelProduct_Pronto_Large, FuelProduct_Pronto_Small,
                FuelProduct_Special, FuelProduct_Torpedo, FuelProduct_Torpedo_Large,
                FuelProduct_Torpedo_Small, FuelProduct_Twister, FuelProduct_Twister_Large,
                FuelProduct_Twister_Small, GoldCardProduct, GoldCoins1Product, GoldCoins2Product,
                GoldCoins3Product, GoldCoins4Product, GoldCoins5Product, GoldCoins6Product,
                InstaUnlockPackProduct, PlatinumCardProduct, SilverCardProduct;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("AvatarSpinProduct", AvatarSpinProduct);
                v("BronzeCardProduct", BronzeCardProduct);
                v("DailyFreePackSoftProduct", DailyFreePackSoftProduct);
                v("DailyGoldFreeProduct", DailyGoldFreeProduct);
                v("FirstPurchaseGiftProduct", FirstPurchaseGiftProduct);
                v("FuelProduct_Hyper", FuelProduct_Hyper);
                v("FuelProduct_Hyper_Large", FuelProduct_Hyper_Large);
                v("FuelProduct_Hyper_Small", FuelProduct_Hyper_Small);
                v("FuelProduct_Juice", FuelProduct_Juice);
                v("FuelProduct_Juice_Large", FuelProduct_Juice_Large);
                v("FuelProduct_Juice_Small", FuelProduct_Juice_Small);
                v("FuelProduct_Lightning", FuelProduct_Lightning);
                v("FuelProduct_Lightning_Large", FuelProduct_Lightning_Large);
                v("FuelProduct_Lightning_Small", FuelProduct_Lightning_Small);
                v("FuelProduct_LowTest", FuelProduct_LowTest);
                v("FuelProduct_Pronto", FuelProduct_Pronto);
                v("FuelProduct_Pronto_Large", FuelProduct_Pronto_Large);
                v("FuelProduct_Pronto_Small", FuelProduct_Pronto_Small);
                v("FuelProduct_Special", FuelProduct_Special);
                v("FuelProduct_Torpedo", FuelProduct_Torpedo);
                v("FuelProduct_Torpedo_Large", FuelProduct_Torpedo_Large);
                v("FuelProduct_Torpedo_Small", FuelProduct_Torpedo_Small);
                v("FuelProduct_Twister", FuelProduct_Twister);
                v("FuelProduct_Twister_Large", FuelProduct_Twister_Large);
                v("FuelProduct_Twister_Small", FuelProduct_Twister_Small);
                v("GoldCardProduct", GoldCardProduct);
                v("GoldCoins1Product", GoldCoins1Product);
                v("GoldCoins2Product", GoldCoins2Product);
                v("GoldCoins3Product", GoldCoins3Product);
                v("GoldCoins4Product", GoldCoins4Product);
                v("GoldCoins5Product", GoldCoins5Product);
                v("GoldCoins6Product", GoldCoins6Product);
                v("InstaUnlockPackProduct", InstaUnlockPackProduct);
                v("PlatinumCardProduct", PlatinumCardProduct);
                v("SilverCardProduct", SilverCardProduct);
                v("all", all);
            }
        };

        struct VideoProductsCategory {
            Ref<Quarnvane::VideoProduct> DailyDealsVideoProduct, DailyFreePackVideoProduct,
                DailyFuelVideoProduct, DailyGoldVideoProduct, WatchVideoPackProduct;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("DailyDealsVideoProduct", DailyDealsVideoProduct);
                v("DailyFreePackVideoProduct", DailyFreePackVideoProduct);
                v("DailyFuelVideoProduct", DailyFuelVideoProduct);
                v("DailyGoldVideoProduct", DailyGoldVideoProduct);
                v("WatchVideoPackProduct", WatchVideoPackProduct);
                v("all", all);
            }
        };

        HardProductsCategory HardProducts;
        ItemsCategory Items;
        SettingsCategory Settings;
        SoftProductsCategory SoftProducts;
        VideoProductsCategory VideoProducts;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("HardProducts", HardProducts);
            v("Items", Items);
            v("Settings", Settings);
            v("SoftProducts", SoftProducts);
            v("VideoProducts", VideoProducts);
            v("all", all);
        }
    };

    struct TracksCategory {
        Ref<Quarnvane::TrackList> TrackList;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("TrackList", TrackList);
            v("all", all);
        }
    };

    struct TutorialCategory {
        Ref<Quarnvane::TutorialStepsList> TutorialStepsList;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("TutorialStepsList", TutorialStepsList);
            v("all", all);
        }
    };

    struct UICategory {
        Ref<Quarnvane::ButtonScaleCurve> ButtonStandard, EaseOutBack, Instant, Linear, None, Weird;
        Ref<Quarnvane::Colors> Colors;
        Ref<Quarnvane::ScaleCurveTypes> ScaleCurveTypes;
        Ref<Gui::GUISkin> PelluGuiSkin;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("ButtonStandard", ButtonStandard);
            v("EaseOutBack", EaseOutBack);
            v("Instant", Instant);
            v("Linear", Linear);
            v("None", None);
            v("Weird", Weird);
            v("Colors", Colors);
            v("ScaleCurveTypes", ScaleCurveTypes);
            v("PelluGuiSkin", PelluGuiSkin);
            v("all", all);
        }
    };

    struct VariablesCategory {
        struct PlayerCategory {
            struct CarVariablesCategory {
                Ref<Quarnvane::FloatVariable> PlayerBoostTank, PlayerDriftFactor, PlayerSpeed, PlayerSteering,
                    PlayerThrottle;
                Ref<Quarnvane::VectorVariable> PlayerForward, PlayerGroundNormal, PlayerGroundTangent,
                    PlayerRight, PlayerUp, PlayerVelocity;
                Ref<Quarnvane::BoolVariable> PlayerIsBoosting;
                AssetList all;

                template <class V>
                void Fields(V& v) {
                    v("PlayerBoostTank", PlayerBoostTank);
                    v("PlayerDriftFactor", PlayerDriftFactor);
                    v("PlayerSpeed", PlayerSpeed);
                    v("PlayerSteering", PlayerSteering);
                    v("PlayerThrottle", PlayerThrottle);
                    v("PlayerForward", PlayerForward);
                    v("PlayerGroundNormal", PlayerGroundNormal);
                    v("PlayerGroundTangent", PlayerGroundTangent);
                    v("PlayerRight", PlayerRight);
                    v("PlayerUp", PlayerUp);
                    v("PlayerVelocity", PlayerVelocity);
                    v("PlayerIsBoosting", PlayerIsBoosting);
                    v("all", all);
                }
            };

            Ref<Quarnvane::RuntimeCarPhysicsSettings> PlayerCarRuntimePhysicsSettings;
            Ref<Quarnvane::VehicleRuntimeValues> PlayerCarRuntimeVariables;
            Ref<Quarnvane::IntVariable> PlayerLap, PlayerPosition;
            Ref<Quarnvane::BoolVariable> PlayerOnTrack;
            Ref<Quarnvane::TimeVariable> PlayerTime;
            Ref<Quarnvane::StringVariable> SelectedZone, TrackName, ZoneName;
            CarVariablesCategory CarVariables;
            AssetList all;

            template <class V>
            void Fields(V& v) {
                v("PlayerCarRuntimePhysicsSettings", PlayerCarRuntimePhysicsSettings);
                v("PlayerCarRuntimeVariables", PlayerCarRuntimeVariables);
                v("PlayerLap", PlayerLap);
                v("PlayerPosition", PlayerPosition);
                v("PlayerOnTrack", PlayerOnTrack);
                v("PlayerTime", PlayerTime);
                v("SelectedZone", SelectedZone);
                v("TrackName", TrackName);
                v("ZoneName", ZoneName);
                v("CarVariables", CarVariables);
                v("all", all);
            }
        };

        Ref<Quarnvane::RuntimeCarPhysicsSettings> BotCarRuntimePhysicsSettings;
        Ref<Quarnvane::CarSet> CarSet;
        Ref<Quarnvane::IntVariable> CurrentFPS, PlayerCount, RaceLaps;
        Ref<Quarnvane::TrackInfoVariable> CurrentTrack;
        Ref<Quarnvane::BoolVariable> DisableSections, PlayersSpawned, SpawnRemotePlayers;
        Ref<Quarnvane::VectorVariable> GarageRotationControl;
        Ref<Quarnvane::FPSCounter> IngameFPSCounter;
        Ref<Quarnvane::PlayerProfile> PlayerProfile;
        Ref<Quarnvane::TrackSetupVariable> TrackSetup;
        PlayerCategory Player;
        AssetList all;

        template <class V>
        void Fields(V& v) {
            v("BotCarRuntimePhysicsSettings", BotCarRuntimePhysicsSettings);
            v("CarSet", CarSet);
            v("CurrentFPS", CurrentFPS);
            v("PlayerCount", PlayerCount);
            v("RaceLaps", RaceLaps);
            v("CurrentTrack", CurrentTrack);
            v("DisableSections", DisableSections);
            v("PlayersSpawned", PlayersSpawned);
            v("SpawnRemotePlayers", SpawnRemotePlayers);
            v("GarageRotationControl", GarageRotationControl);
            v("IngameFPSCounter", IngameFPSCounter);
            v("PlayerProfile", PlayerProfile);
            v("TrackSetup", TrackSetup);
            v("Player", Player);
            v("all", all);
        }
    };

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
    StoreCategory Store;
    TracksCategory Tracks;
    TutorialCategory Tutorial;
    UICategory UI;
    VariablesCategory Variables;

    template <class V>
    void Fields(V& v) {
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
