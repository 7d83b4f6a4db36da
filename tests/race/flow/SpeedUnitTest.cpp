/*
 * Checks each speed unit's label and its conversion from metres per second and back, using 10 m/s
 * as the common reference.
 */
#include "race/flow/SpeedUnit.h"

#include <gtest/gtest.h>

namespace {

using Pellucor::Quarnvane::SpeedUnit;
using Pellucor::Quarnvane::SpeedUnitMethods;

TEST(SpeedUnitTest, LabelsAndConversionsPerUnit) {
    struct Case {
        SpeedUnit unit;
        const char* label;
        float tenMSInUnit;
    };
    // An unknown unit value counts as metres per second.
    for (const Case& c :
         {Case{SpeedUnit::MS, "m/s", 10.0f}, Case{SpeedUnit::KMH, "Km/h", 36.0f},
          Case{SpeedUnit::MPH, "mph", 22.37f}, Case{static_cast<SpeedUnit>(7), "m/s", 10.0f}}) {
        // Names the unit in a failure message, since all cases share the same assertions.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SpeedUnitMethods::SpeedToString(c.unit), c.label);
        EXPECT_FLOAT_EQ(SpeedUnitMethods::SpeedAsUnit(c.unit, 10.0f), c.tenMSInUnit);
        EXPECT_FLOAT_EQ(SpeedUnitMethods::SpeedAsMS(c.unit, c.tenMSInUnit), 10.0f);
        // Converting there and back must return the same speed, also for zero and for negative
        // speeds.
        for (float v : {0.0f, 1.0f, 55.5f, -3.0f})
            EXPECT_NEAR(SpeedUnitMethods::SpeedAsMS(c.unit, SpeedUnitMethods::SpeedAsUnit(c.unit, v)), v,
                        1e-5f);
    }
}

}  // namespace
