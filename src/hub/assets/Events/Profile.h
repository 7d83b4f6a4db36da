#pragma once
// Registry category Events.Profile: the profile's channels: loading and saving, inventory, card packs,
// wallet, fuel.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CardPackAwardedEventChannel;
class CardPackEventChannel;
class ChangedLineupEventChannel;
class DidReceiveCurrencyEventChannel;
class FuelChangedEventChannel;
class IntEventChannel;
class VoidEventChannel;
class WalletChangedEventChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS_PROFILE(X) \
    X(Events.Profile, VoidEventChannel, AudioSettingsChangedEventChannel) \
    X(Events.Profile, VoidEventChannel, LoadPlayerProfileChannel) \
    X(Events.Profile, VoidEventChannel, LoadPlayerProfileDoneChannel) \
    X(Events.Profile, VoidEventChannel, PlayerInventoryChangedChannel) \
    X(Events.Profile, VoidEventChannel, SavePlayerProfileDoneChannel) \
    X(Events.Profile, CardPackAwardedEventChannel, CardPackAwardedChannel) \
    X(Events.Profile, CardPackEventChannel, CardPackConsumedChannel) \
    X(Events.Profile, CardPackEventChannel, CardPackWasQueuedChannel) \
    X(Events.Profile, IntEventChannel, CardPackUnpackingStartedChannel) \
    X(Events.Profile, ChangedLineupEventChannel, ChangedLineupEventChannel) \
    X(Events.Profile, DidReceiveCurrencyEventChannel, DidReceiveCurrencyEventChannel) \
    X(Events.Profile, FuelChangedEventChannel, FuelChangedEventChannel) \
    X(Events.Profile, WalletChangedEventChannel, TrophiesChangedEventChannel) \
    X(Events.Profile, WalletChangedEventChannel, WalletChangedEventChannel)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS_PROFILE(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
