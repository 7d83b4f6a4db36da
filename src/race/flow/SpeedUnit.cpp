/*
 * Names and converts speeds with metres per second as the common base: SpeedAsUnit multiplies by
 * the unit's factor and SpeedAsMS divides by the same one, so they undo each other up to rounding.
 * 10 m/s become 36 km/h; going from km/h to mph takes both.
 */
#include "race/flow/SpeedUnit.h"

namespace Pellucor::Quarnvane {

std::string SpeedUnitMethods::SpeedToString(SpeedUnit unit) {
    switch (unit) {
        case SpeedUnit::KMH:
            return "Km/h";
        case SpeedUnit::MPH:
            return "mph";
        default:
            return "m/s";
    }
}

float SpeedUnitMethods::SpeedAsUnit(SpeedUnit unit, float speedInMS) {
    switch (unit) {
        case SpeedUnit::KMH:
            return speedInMS * kmhPerMS;
        case SpeedUnit::MPH:
            return speedInMS * mphPerMS;
        default:
            return speedInMS;
    }
}

float SpeedUnitMethods::SpeedAsMS(SpeedUnit unit, float speedInUnit) {
    switch (unit) {
        case SpeedUnit::KMH:
            return speedInUnit / kmhPerMS;
        case SpeedUnit::MPH:
            return speedInUnit / mphPerMS;
        default:
            return speedInUnit;
    }
}

}  // namespace Pellucor::Quarnvane
