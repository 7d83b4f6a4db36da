#pragma once
// The physics layers of a race, addressed by name everywhere else. SetUp names them once per
// process; content calls it at start-up and tests call it before building a track or a car.
namespace Pellucor::Quarnvane::Game {

struct RaceLayers {
    static constexpr int Track = 8;         // road meshes
    static constexpr int Barriers = 9;      // walls and fences beside the road
    static constexpr int Terrain = 10;      // the ground around the road
    static constexpr int Curbs = 11;        // curb strips at the road's edges
    static constexpr int Chassis = 12;      // car bodies
    static constexpr int StaticProps = 13;  // fixed obstacles
    static constexpr int CarBubble = 14;    // car proximity bubbles
    static constexpr int ForceTrigger = 15;
    static constexpr int SoftTrigger = 16;
    static constexpr int TrackProgressTriggers = 17;  // the section and finish-line triggers of the lap graph

    // Names the layers above (safe to call again).
    static void SetUp();
};

}  // namespace Pellucor::Quarnvane::Game
