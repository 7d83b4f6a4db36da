/*
 * Gives each race physics layer, numbers 8 to 17, its name in the engine's layer table, so that
 * layers can be found by name. Calling it again writes the same names to the same numbers.
 */
#include "race/RaceLayers.h"

#include "engine/core/Layers.h"

namespace Pellucor::Quarnvane::Game {

void RaceLayers::SetUp() {
    using Engine::Layers;
    Layers::SetLayerName(Track, "Track");
    Layers::SetLayerName(Barriers, "Barriers");
    Layers::SetLayerName(Terrain, "Terrain");
    Layers::SetLayerName(Curbs, "Curbs");
    Layers::SetLayerName(Chassis, "Chassis");
    Layers::SetLayerName(StaticProps, "StaticProps");
    Layers::SetLayerName(CarBubble, "CarBubble");
    Layers::SetLayerName(ForceTrigger, "ForceTrigger");
    Layers::SetLayerName(SoftTrigger, "SoftTrigger");
    Layers::SetLayerName(TrackProgressTriggers, "TrackProgressTriggers");
}

}  // namespace Pellucor::Quarnvane::Game
