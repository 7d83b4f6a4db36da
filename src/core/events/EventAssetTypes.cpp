/*
 * Tells an asset store about the asset classes of the event system by pairing each C++ class,
 * given as a template argument, with a string that spells the class name. Control runs straight
 * through one function: event channels come first, then variables, references and sets. The
 * function keeps no state of its own, so everything it does ends up in the store passed in. A new
 * asset class needs both its header in the include list and a registration line in the function.
 * Scene components that listen to channels, such as FloatEventListener, are not registered here.
 */
#include "core/events/EventAssetTypes.h"

#include "core/events/BoolEventChannel.h"
#include "core/events/CarCompleteLapEventChannel.h"
#include "core/events/CarEventChannel.h"
#include "core/events/CarFinishedEventChannel.h"
#include "core/events/CardPackAwardedEventChannel.h"
#include "core/events/CardPackEventChannel.h"
#include "core/events/ChangedLineupEventChannel.h"
#include "core/events/DidReceiveCurrencyEventChannel.h"
#include "core/events/DynamicSoftPurchaseStartedChannel.h"
#include "core/events/FloatEventChannel.h"
#include "core/events/FuelChangedEventChannel.h"
#include "core/events/GarageScreenChangedEvent.h"
#include "core/events/IntEventChannel.h"
#include "core/events/LoadRaceEventChannel.h"
#include "core/events/LoadTrackSceneChannel.h"
#include "core/events/MenuCameraLoadedEvent.h"
#include "core/events/MenuCarSpawnedEventChannel.h"
#include "core/events/MenuScreenEvent.h"
#include "core/events/MenuSoundEventChannel.h"
#include "core/events/PlayerCollisionEventChannel.h"
#include "core/events/PlayerDespawnedEventChannel.h"
#include "core/events/PlayerSpawnedEventChannel.h"
#include "core/events/PositionCarEventChannel.h"
#include "core/events/PurchaseUpdatedChannel.h"
#include "core/events/QuarnStashEventChannel.h"
#include "core/events/RaceFinishedEventChannel.h"
#include "core/events/RaceStateEventChannel.h"
#include "core/events/RepositionCarEventChannel.h"
#include "core/events/SelectedCarPartChangedEvent.h"
#include "core/events/SendAnalyticsEventChannel.h"
#include "core/events/ShowPopupEventChannel.h"
#include "core/events/SoftPurchaseStartedChannel.h"
#include "core/events/StringEventChannel.h"
#include "core/events/TrackTriggerEventChannel.h"
#include "core/events/TutorialTriggerEventChannel.h"
#include "core/events/VideoPurchaseStartedChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/events/WalletChangedEventChannel.h"
#include "core/sets/CarSet.h"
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
#include "core/variables/TrackInfoVariable.h"
#include "core/variables/TrackSetupVariable.h"
#include "core/variables/VectorVariable.h"

namespace Pellucor::Quarnvane {

// The string is separate from the template argument, and the compiler does not compare the two.
// Renaming a class forces an edit inside the angle brackets but leaves the quoted name as it was,
// and a misspelt name still compiles.
void RegisterEventAssetTypes(Engine::AssetStore& store) {
    // The channels run from here to WalletChangedEventChannel in alphabetical order, which makes a
    // missing or doubled entry easy to spot.
    store.RegisterType<BoolEventChannel>("BoolEventChannel");
    store.RegisterType<CarCompleteLapEventChannel>("CarCompleteLapEventChannel");
    store.RegisterType<CarEventChannel>("CarEventChannel");
    store.RegisterType<CarFinishedEventChannel>("CarFinishedEventChannel");
    store.RegisterType<CardPackAwardedEventChannel>("CardPackAwardedEventChannel");
    store.RegisterType<CardPackEventChannel>("CardPackEventChannel");
    store.RegisterType<ChangedLineupEventChannel>("ChangedLineupEventChannel");
    store.RegisterType<DidReceiveCurrencyEventChannel>("DidReceiveCurrencyEventChannel");
    store.RegisterType<DynamicSoftPurchaseStartedChannel>("DynamicSoftPurchaseStartedChannel");
    // FloatEventListener holds an asset reference to this exact class, so a channel of another
    // class cannot be wired to it even if it also carries a float.
    store.RegisterType<FloatEventChannel>("FloatEventChannel");
    store.RegisterType<FuelChangedEventChannel>("FuelChangedEventChannel");
    // Class names in this group end in EventChannel, Channel or Event. The string keeps whichever
    // ending the class has.
    store.RegisterType<GarageScreenChangedEvent>("GarageScreenChangedEvent");
    // This channel has two callbacks, chosen by the type of the second argument: RaiseEvent(5,
    // true) reaches OnEventRaised, while RaiseEvent(5, 1) reaches OnLevelUpEventRaised.
    // IntEventListener forwards the first one only.
    store.RegisterType<IntEventChannel>("IntEventChannel");
    store.RegisterType<LoadRaceEventChannel>("LoadRaceEventChannel");
    store.RegisterType<LoadTrackSceneChannel>("LoadTrackSceneChannel");
    store.RegisterType<MenuCameraLoadedEvent>("MenuCameraLoadedEvent");
    store.RegisterType<MenuCarSpawnedEventChannel>("MenuCarSpawnedEventChannel");
    store.RegisterType<MenuScreenEvent>("MenuScreenEvent");
    store.RegisterType<MenuSoundEventChannel>("MenuSoundEventChannel");
    store.RegisterType<PlayerCollisionEventChannel>("PlayerCollisionEventChannel");
    // Unlike the plain channels, this one writes a crash-report breadcrumb before it calls its
    // listeners.
    store.RegisterType<PlayerDespawnedEventChannel>("PlayerDespawnedEventChannel");
    store.RegisterType<PlayerSpawnedEventChannel>("PlayerSpawnedEventChannel");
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
    // Listeners receive a reference to the raiser's string, so one that needs the text after
    // RaiseEvent returns must copy it.
    store.RegisterType<StringEventChannel>("StringEventChannel");
    store.RegisterType<TrackTriggerEventChannel>("TrackTriggerEventChannel");
    store.RegisterType<TutorialTriggerEventChannel>("TutorialTriggerEventChannel");
    store.RegisterType<VideoPurchaseStartedChannel>("VideoPurchaseStartedChannel");
    store.RegisterType<VoidEventChannel>("VoidEventChannel");
    store.RegisterType<WalletChangedEventChannel>("WalletChangedEventChannel");
    // From here on come the variables, grouped by kind and no longer in alphabetical order.
    store.RegisterType<BoolVariable>("BoolVariable");
    store.RegisterType<IntVariable>("IntVariable");
    store.RegisterType<FloatVariable>("FloatVariable");
    store.RegisterType<StringVariable>("StringVariable");
    store.RegisterType<TimeVariable>("TimeVariable");
    store.RegisterType<VectorVariable>("VectorVariable");
    store.RegisterType<Matrix4x4Variable>("Matrix4x4Variable");
    store.RegisterType<TrackInfoVariable>("TrackInfoVariable");
    store.RegisterType<TrackSetupVariable>("TrackSetupVariable");
    // Only bool, float and int have a reference class here; the other variables are registered
    // without one.
    store.RegisterType<BoolReference>("BoolReference");
    store.RegisterType<FloatReference>("FloatReference");
    store.RegisterType<IntReference>("IntReference");
    // The sets close the list: one for cars, one for objects and one for strings.
    store.RegisterType<CarSet>("CarSet");
    store.RegisterType<ObjectSet>("ObjectSet");
    store.RegisterType<StringSet>("StringSet");
}

}  // namespace Pellucor::Quarnvane
