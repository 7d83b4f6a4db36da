#pragma once
// Designer markers on the road meshes for the minimap generator: its settings per mesh, the joker
// lane's marker, and the side objects (fences, walls) the road-building tool places along a road.
#include "engine/core/Component.h"

class MinimapSettings : public Engine::Component {
public:
    bool isJokerLane = false;        // the mesh belongs to the joker lane
    bool dontRender = false;         // left out of the picture
    bool excludeFromBounds = false;  // does not widen the picture's box
};

// Marks a mesh as part of the joker lane, whatever its MinimapSettings say.
class JokerLaneMeshMarker : public Engine::Component {};

namespace Pellucor::Quarnvane::Track::Minimap {

// On a side object of the road-building tool: nothing below it is road.
class RoadSideObject : public Engine::Component {};

}  // namespace Pellucor::Quarnvane::Track::Minimap
