/*
 * Writes the track's scene name and the game mode as a breadcrumb, then calls the listeners; a
 * null track keeps its place in the array.
 */
#include "race/events/LoadRaceEventChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void LoadRaceEventChannel::RaiseEvent(TrackInfo* trackInfo, GameMode gameMode) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(trackInfo ? Engine::JsonValue(trackInfo->sceneName) : Engine::JsonValue());
    arguments.push_back(Breadcrumb::Name(gameMode));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(trackInfo, gameMode);
}

}  // namespace Pellucor::Quarnvane
