/*
 * Writes the track's scene name as a breadcrumb, then passes the track on; a null track still
 * reaches the listeners.
 */
#include "race/events/LoadTrackSceneChannel.h"

#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane {

void LoadTrackSceneChannel::RaiseEvent(TrackInfo* trackInfo) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(trackInfo ? Engine::JsonValue(trackInfo->sceneName) : Engine::JsonValue());
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(trackInfo);
}

}  // namespace Pellucor::Quarnvane
