/*
 * Checks that one attribute keeps the prefix it was given and that the other lists the names of an
 * enum.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/util/ElementPrefixAttribute.h"
#include "core/util/NamedArrayAttribute.h"
#include "engine/serialization/Enum.h"

namespace EditorAttributesTest {
enum class Slot { Body = 0, Engine = 1, Wheels = 2 };
ENGINE_ENUM(Slot, Body, Engine, Wheels)
}  // namespace EditorAttributesTest

namespace {

TEST(EditorAttributesTest, CarryTheirParameter) {
    EXPECT_EQ(Pellucor::Utils::ElementPrefixAttribute("Lap ").prefix, "Lap ");
    // The names follow declaration order, so index 1 is "Engine", whose value is also 1.
    EXPECT_EQ(Pellucor::Utils::NamedArrayAttribute::Of<EditorAttributesTest::Slot>().targetEnum,
              (std::vector<std::string_view>{"Body", "Engine", "Wheels"}));
}

}  // namespace
