/*
 * The list macro does nothing until it is given an X; here it is expanded once, with QV_DV_GETTER,
 * inside DVAssets. The forward declarations come first because the rows name those types. The
 * macro stays defined afterwards, so an includer can run the same rows through an X of its own.
 */
#pragma once
// Registry category Events.Race: the race's channels.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarCompleteLapEventChannel;
class CarFinishedEventChannel;
class FloatEventChannel;
class IntEventChannel;
class LoadRaceEventChannel;
class PlayerCollisionEventChannel;
class PositionCarEventChannel;
class RaceFinishedEventChannel;
class RaceStateEventChannel;
class RepositionCarEventChannel;
class TrackTriggerEventChannel;
class TutorialTriggerEventChannel;
// One type can serve many rows: five of the rows below are VoidEventChannel and differ only by
// name. A new row of a type already declared here needs no further declaration.
class VoidEventChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS_RACE(X) \
    X(Events.Race, CarCompleteLapEventChannel, CarCompletedLapChannel) \
    X(Events.Race, CarFinishedEventChannel, CarFinishedChannel) \
    X(Events.Race, LoadRaceEventChannel, LoadRaceEventChannel) \
    X(Events.Race, VoidEventChannel, OpponentsFoundChannel) \
    X(Events.Race, VoidEventChannel, RaceLoadedChannel) \
    X(Events.Race, VoidEventChannel, RaceStartedChannel) \
    X(Events.Race, VoidEventChannel, RaceStartingChannel) \
    X(Events.Race, VoidEventChannel, StartBotsChannel) \
    X(Events.Race, PlayerCollisionEventChannel, PlayerCollisionEventChannel) \
    X(Events.Race, PositionCarEventChannel, PositionCarChannel) \
    X(Events.Race, RaceFinishedEventChannel, RaceFinishedChannel) \
    X(Events.Race, IntEventChannel, RaceStartCountdownChannel) \
    X(Events.Race, RaceStateEventChannel, RaceStateChangedChannel) \
    X(Events.Race, FloatEventChannel, RaceWillEndChannel) \
    X(Events.Race, RepositionCarEventChannel, RepositionCarEventChannel) \
    X(Events.Race, TrackTriggerEventChannel, TrackTriggerChannel) \
    X(Events.Race, TutorialTriggerEventChannel, TutorialTriggerEventChannel)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS_RACE(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
