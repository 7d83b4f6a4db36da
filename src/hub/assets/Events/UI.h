/*
 * Each menu or race-screen asset is one row of a macro, and expanding that macro in DVAssets turns
 * the rows into code, so adding an asset means adding a row and, for a new type, a forward
 * declaration. The type has to be read from the second column, since the names do not follow it:
 * GarageDoorOpenedEvent is a VoidEventChannel.
 */
#pragma once
// Registry category Events.UI: the channels of the menus and the race screens.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class BoolEventChannel;
// WrongWayWarning is a BoolVariable while PauseGameChannel is a BoolEventChannel; the two classes
// are unrelated as far as these declarations go.
class BoolVariable;
class GarageScreenChangedEvent;
class MenuCameraLoadedEvent;
class MenuScreenEvent;
class MenuSoundEventChannel;
class QuarnStashEventChannel;
// Shared by two rows, EquippedCarPartChangedEvent and the one named as the class, so the type
// alone does not tell which of the two assets is meant.
class SelectedCarPartChangedEvent;
class ShowPopupEventChannel;
class StringEventChannel;
class VoidEventChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS_UI(X) \
    X(Events.UI, VoidEventChannel, DisableClockAndPositionChannel) \
    X(Events.UI, VoidEventChannel, EnableClockAndPositionChannel) \
    X(Events.UI, VoidEventChannel, EnablePositionChannel) \
    X(Events.UI, VoidEventChannel, GarageDoorClosingEvent) \
    X(Events.UI, VoidEventChannel, GarageDoorOpenedEvent) \
    X(Events.UI, VoidEventChannel, HUDHasFadedInChannel) \
    X(Events.UI, VoidEventChannel, OpenGarageDoorChannel) \
    X(Events.UI, VoidEventChannel, PopupClosedChannel) \
    X(Events.UI, VoidEventChannel, RefreshCardPackSlotsChannel) \
    X(Events.UI, VoidEventChannel, RefreshMenuEventChannel) \
    X(Events.UI, VoidEventChannel, ResetTutorialActivationChannel) \
    X(Events.UI, VoidEventChannel, StartRaceChannel) \
    X(Events.UI, VoidEventChannel, ZoneUnlockAnimationCompletedChannel) \
    X(Events.UI, SelectedCarPartChangedEvent, EquippedCarPartChangedEvent) \
    X(Events.UI, SelectedCarPartChangedEvent, SelectedCarPartChangedEvent) \
    X(Events.UI, StringEventChannel, GarageCameraSubSceneEventChannel) \
    X(Events.UI, GarageScreenChangedEvent, GarageScreenChangedEvent) \
    X(Events.UI, MenuScreenEvent, LoadGarageWithMenuChannel) \
    X(Events.UI, MenuScreenEvent, MenuScreenVisibilityChannel) \
    X(Events.UI, MenuCameraLoadedEvent, MenuCameraLoadedEvent) \
    X(Events.UI, MenuSoundEventChannel, MenuSoundEventChannel) \
    X(Events.UI, BoolEventChannel, PauseGameChannel) \
    X(Events.UI, QuarnStashEventChannel, QuarnStashEventChannel) \
    X(Events.UI, ShowPopupEventChannel, ShowPopupEventChannel) \
    X(Events.UI, BoolVariable, WrongWayWarning)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS_UI(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
