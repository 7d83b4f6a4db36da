/*
 * Introduces the asset classes as incomplete types, which is enough to hold a pointer or reference
 * to one but not to call a member, take its size or convert it to a base class. A declaration here
 * has to match the real class in name and namespace, because a mismatch compiles quietly and
 * declares a second, unrelated type. The category headers under hub/assets repeat the declarations
 * they need, which C++ allows.
 */
#pragma once
// Forward declarations of every asset type that the registry names, so that the registry and the
// hub's getters can be declared without pulling in every subsystem. Code that uses an asset
// includes the asset type's own header.

namespace Pellucor::Gui {
// Declared in Gui, not Quarnvane, so QV_DV_GETTER cannot reach it directly: the macro puts
// Quarnvane:: before the type it is given.
class GUISkin;
}  // namespace Pellucor::Gui

namespace Pellucor::Quarnvane {

// Event channels.
class BoolEventChannel;
class CarCompleteLapEventChannel;
class CarEventChannel;
class CarFinishedEventChannel;
class CardPackAwardedEventChannel;
class CardPackEventChannel;
class ChangedLineupEventChannel;
class DidReceiveCurrencyEventChannel;
class DynamicSoftPurchaseStartedChannel;
class FloatEventChannel;
class FuelChangedEventChannel;
class GarageScreenChangedEvent;
class IntEventChannel;
class LoadRaceEventChannel;
class LoadTrackSceneChannel;
class MenuCameraLoadedEvent;
class MenuCarSpawnedEventChannel;
class MenuScreenEvent;
class MenuSoundEventChannel;
class PlayerCollisionEventChannel;
class PlayerDespawnedEventChannel;
class PlayerSpawnedEventChannel;
class PositionCarEventChannel;
class PurchaseStartedChannel;
class PurchaseUpdatedChannel;
class QuarnStashEventChannel;
class RaceFinishedEventChannel;
class RaceStateEventChannel;
class RepositionCarEventChannel;
class SelectedCarPartChangedEvent;
class SendAnalyticsEventChannel;
class ShowPopupEventChannel;
class SoftPurchaseStartedChannel;
class StringEventChannel;
class TrackTriggerEventChannel;
class TutorialTriggerEventChannel;
class VideoPurchaseStartedChannel;
// One channel class backs several assets, such as SpawnPlayersChannel and DespawnPlayersChannel,
// so the getter's name, not the pointer type, tells them apart; the compiler will not notice a
// mix-up.
class VoidEventChannel;
class WalletChangedEventChannel;

// Shared variables and runtime sets.
class BoolVariable;
class CarSet;
class FloatVariable;
class IntVariable;
class StringVariable;
class TimeVariable;
class TrackInfoVariable;
class TrackSetupVariable;
class VectorVariable;

// Definitions, settings, products and remote economy sheets.
class Avatars;
class BotUsernameList;
class ButtonScaleCurve;
class CarCard;
class CarDefinitionList;
// Shared by the six CarParts subcategories, nine assets in each, so a paint and an engine have the
// same static type.
class CarPart;
class CarPartList;
class CarPhysicsSettings;
class CardGainRarityMultiplierSettings;
class CardPack;
class CardPackRewards;
class Colors;
class FPSCounter;
class FollowCameraSettings;
class Fuel;
class HapticEffectList;
class HapticFeedbackSettings;
class IapProduct;
class InputReader;
class JoystickConfiguration;
class LevelUpPackRewardList;
class LevelUpRewardImages;
class Pellucorians;
class PlayerProfile;
class RaceRewardCardPackCycle;
class RaceScoreboard;
class RemoteBonusCardRotation;
class RemoteBotSettings;
class RemoteCarCardAmounts;
class RemoteCarCardCurrencyCosts;
class RemoteCarPackRotation;
class RemoteCardPackContents;
class RemoteCuratedCardPacks;
class RemoteDailyDeals;
class RemoteEscalatingDailyRewards;
class RemoteFixedRaces;
class RemoteHardProducts;
class RemotePlayerProgression;
class RemotePlayerProgressionRewards;
class RemoteQuarnStashTiers;
class RemoteRaceRewards;
class RemoteSoftProducts;
class RemoteStartPackage;
class RemoteStoreItems;
class RemoteStoreOffers;
class RuntimeCarPhysicsSettings;
class ScaleCurveTypes;
class SoftProduct;
class StoreItem;
class StoreOfferSetting;
class TrackList;
class TutorialStepsList;
class VehicleRuntimeValues;
class VideoProduct;

}  // namespace Pellucor::Quarnvane
