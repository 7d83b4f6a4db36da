/*
 * Prepares the asset store for the event framework's assets by giving it one class and one name
 * per call. Content::RegisterAssetTypes runs this first and the registry's own registration after
 * it. Some classes pass through both, which changes nothing as long as the name and the class
 * agree in the two places.
 */
#include "composition/registry/EventAssetTypes.h"

#include "core/events/BoolEventChannel.h"
#include "core/events/FloatEventChannel.h"
#include "core/events/IntEventChannel.h"
#include "core/events/StringEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/sets/ObjectSet.h"
#include "core/sets/StringSet.h"
#include "core/variables/BoolReference.h"
#include "core/variables/BoolVariable.h"
#include "core/variables/FloatReference.h"
#include "core/variables/FloatVariable.h"
#include "core/variables/IntReference.h"
#include "core/variables/IntVariable.h"
#include "core/variables/Matrix4x4Variable.h"
#include "core/variables/StringVariable.h"
#include "core/variables/TimeVariable.h"
#include "core/variables/VectorVariable.h"
#include "profile/TrackInfoVariable.h"
#include "profile/events/CardPackAwardedEventChannel.h"
#include "profile/events/CardPackEventChannel.h"
#include "profile/events/ChangedLineupEventChannel.h"
#include "profile/events/DidReceiveCurrencyEventChannel.h"
#include "profile/events/FuelChangedEventChannel.h"
#include "profile/events/PlayerCollisionEventChannel.h"
#include "profile/events/QuarnStashEventChannel.h"
#include "profile/events/SelectedCarPartChangedEvent.h"
#include "profile/events/WalletChangedEventChannel.h"
#include "race/car/CarSet.h"
#include "race/events/CarCompleteLapEventChannel.h"
#include "race/events/CarEventChannel.h"
#include "race/events/CarFinishedEventChannel.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "race/events/PlayerDespawnedEventChannel.h"
#include "race/events/PlayerSpawnedEventChannel.h"
#include "race/events/PositionCarEventChannel.h"
#include "race/events/RaceFinishedEventChannel.h"
#include "race/events/RaceStateEventChannel.h"
#include "race/events/RepositionCarEventChannel.h"
#include "race/events/TrackTriggerEventChannel.h"
#include "race/loading/TrackSetupVariable.h"
#include "services/SendAnalyticsEventChannel.h"
#include "store/events/DynamicSoftPurchaseStartedChannel.h"
#include "store/events/PurchaseUpdatedChannel.h"
#include "store/events/SoftPurchaseStartedChannel.h"
#include "store/events/VideoPurchaseStartedChannel.h"
#include "ui/framework/events/GarageScreenChangedEvent.h"
#include "ui/framework/events/MenuCameraLoadedEvent.h"
#include "ui/framework/events/MenuCarSpawnedEventChannel.h"
#include "ui/framework/events/MenuScreenEvent.h"
#include "ui/framework/events/MenuSoundEventChannel.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "ui/race/TutorialTriggerEventChannel.h"

namespace Pellucor::Quarnvane {

// To the compiler the class and the string are unrelated: a misspelt string still builds, and
// shows up only once an asset is looked for under the right name. The registry's lists make their
// string from the class itself, so an entry of type BoolVariable is registered as "BoolVariable",
// the same call as the one below. A different string here would put one class under two names.
void RegisterEventAssetTypes(Engine::AssetStore& store) {
    // Channels and events come first, sorted by name with capitals before small letters, so
    // CarFinishedEventChannel stands before CardPackAwardedEventChannel. A new one needs its
    // include above as well as its line here.
    store.RegisterType<BoolEventChannel>("BoolEventChannel");
    store.RegisterType<CarCompleteLapEventChannel>("CarCompleteLapEventChannel");
    store.RegisterType<CarEventChannel>("CarEventChannel");
    store.RegisterType<CarFinishedEventChannel>("CarFinishedEventChannel");
    store.RegisterType<CardPackAwardedEventChannel>("CardPackAwardedEventChannel");
    store.RegisterType<CardPackEventChannel>("CardPackEventChannel");
    store.RegisterType<ChangedLineupEventChannel>("ChangedLineupEventChannel");
    store.RegisterType<DidReceiveCurrencyEventChannel>("DidReceiveCurrencyEventChannel");
    // Soft purchases have two separate classes, this one and SoftPurchaseStartedChannel further
    // down, and each is registered under its own name.
    store.RegisterType<DynamicSoftPurchaseStartedChannel>("DynamicSoftPurchaseStartedChannel");
    store.RegisterType<FloatEventChannel>("FloatEventChannel");
    store.RegisterType<FuelChangedEventChannel>("FuelChangedEventChannel");
    // Class names do not follow one pattern: this one ends in Event, while LoadTrackSceneChannel
    // has no Event in it. The string copies the class's own spelling, not a regular form of it.
    store.RegisterType<GarageScreenChangedEvent>("GarageScreenChangedEvent");
    store.RegisterType<IntEventChannel>("IntEventChannel");
    store.RegisterType<LoadRaceEventChannel>("LoadRaceEventChannel");
    store.RegisterType<LoadTrackSceneChannel>("LoadTrackSceneChannel");
    store.RegisterType<MenuCameraLoadedEvent>("MenuCameraLoadedEvent");
    store.RegisterType<MenuCarSpawnedEventChannel>("MenuCarSpawnedEventChannel");
    store.RegisterType<MenuScreenEvent>("MenuScreenEvent");
    store.RegisterType<MenuSoundEventChannel>("MenuSoundEventChannel");
    store.RegisterType<PlayerCollisionEventChannel>("PlayerCollisionEventChannel");
    store.RegisterType<PlayerDespawnedEventChannel>("PlayerDespawnedEventChannel");
    store.RegisterType<PlayerSpawnedEventChannel>("PlayerSpawnedEventChannel");
    // PositionCarEventChannel and RepositionCarEventChannel are different classes with nearly the
    // same name, so take care that string and class match when editing either line.
    store.RegisterType<PositionCarEventChannel>("PositionCarEventChannel");
    store.RegisterType<PurchaseUpdatedChannel>("PurchaseUpdatedChannel");
    store.RegisterType<QuarnStashEventChannel>("QuarnStashEventChannel");
    store.RegisterType<RaceFinishedEventChannel>("RaceFinishedEventChannel");
    store.RegisterType<RaceStateEventChannel>("RaceStateEventChannel");
    store.RegisterType<RepositionCarEventChannel>("RepositionCarEventChannel");
    store.RegisterType<SelectedCarPartChangedEvent>("SelectedCarPartChangedEvent");
    store.RegisterType<SendAnalyticsEventChannel>("SendAnalyticsEventChannel");
    store.RegisterType<ShowPopupEventChannel>("ShowPopupEventChannel");
    store.RegisterType<SoftPurchaseStartedChannel>("SoftPurchaseStartedChannel");
    store.RegisterType<StringEventChannel>("StringEventChannel");
    store.RegisterType<TrackTriggerEventChannel>("TrackTriggerEventChannel");
    store.RegisterType<TutorialTriggerEventChannel>("TutorialTriggerEventChannel");
    store.RegisterType<VideoPurchaseStartedChannel>("VideoPurchaseStartedChannel");
    store.RegisterType<VoidEventChannel>("VoidEventChannel");
    store.RegisterType<WalletChangedEventChannel>("WalletChangedEventChannel");
    // From here on the types are grouped by kind and no longer sorted by name: variables, then
    // references, then sets.
    store.RegisterType<BoolVariable>("BoolVariable");
    store.RegisterType<IntVariable>("IntVariable");
    store.RegisterType<FloatVariable>("FloatVariable");
    store.RegisterType<StringVariable>("StringVariable");
    store.RegisterType<TimeVariable>("TimeVariable");
    store.RegisterType<VectorVariable>("VectorVariable");
    store.RegisterType<Matrix4x4Variable>("Matrix4x4Variable");
    // This variable and the next come from the profile and race code, unlike the ones above, which
    // come from core.
    store.RegisterType<TrackInfoVariable>("TrackInfoVariable");
    store.RegisterType<TrackSetupVariable>("TrackSetupVariable");
    // Bool, float and int have a reference type besides their variable; the other variables have
    // none registered here.
    store.RegisterType<BoolReference>("BoolReference");
    store.RegisterType<FloatReference>("FloatReference");
    store.RegisterType<IntReference>("IntReference");
    // The car set comes from the race code, the two sets after it from core. ProfileLinks walks
    // the items of a CarSet to update the distance raced.
    store.RegisterType<CarSet>("CarSet");
    store.RegisterType<ObjectSet>("ObjectSet");
    store.RegisterType<StringSet>("StringSet");
}

}  // namespace Pellucor::Quarnvane
