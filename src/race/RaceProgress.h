#pragma once
// One car's progress through a race (laps, sections, times, position).
// Minimal for now: channels only pass it along.
namespace Pellucor::Quarnvane {

class RaceProgress {
public:
    virtual ~RaceProgress() = default;
};

}  // namespace Pellucor::Quarnvane
