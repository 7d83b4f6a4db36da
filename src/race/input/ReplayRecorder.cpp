/*
 * Each physics step appends one pose without a time stamp, so a frame's index is its only clock.
 */
#include "race/input/ReplayRecorder.h"

#include "engine/core/Transform.h"

namespace Pellucor::Quarnvane {

void ReplayRecorder::FixedUpdate() {
    const Engine::Transform* t = transform();
    replay.frames.push_back(ReplayFrame{t->position(), t->rotation()});
}

}  // namespace Pellucor::Quarnvane
