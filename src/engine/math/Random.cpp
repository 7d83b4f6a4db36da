/*
 * Holds the one shared generator, constructed on first use with seed 0.
 */
#include "engine/math/Random.h"

namespace Engine {

RandomGenerator& Random::Default() {
    static RandomGenerator instance;
    return instance;
}

}  // namespace Engine
