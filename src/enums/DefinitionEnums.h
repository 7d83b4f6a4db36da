#pragma once
// Shared enums of the car, part and fuel definitions, in value order from 0.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

enum class CarName { Falcon, Capri, Delta, Orion, Illusion, Thunder };
ENGINE_ENUM(CarName, Falcon, Capri, Delta, Orion, Illusion, Thunder)

enum class CarPartType { Body, Engine, Wheels, Glass, Sponsor, Paint };
ENGINE_ENUM(CarPartType, Body, Engine, Wheels, Glass, Sponsor, Paint)

enum class CarAttributeType { TopSpeed, Acceleration, Traction, Suspension, Recovery, Handling };
ENGINE_ENUM(CarAttributeType, TopSpeed, Acceleration, Traction, Suspension, Recovery, Handling)

enum class Rarity { Common, Rare, Epic, Legendary };
ENGINE_ENUM(Rarity, Common, Rare, Epic, Legendary)

enum class FuelType { LowTest, Pronto, Juice, Twister, Torpedo, Hyper, Lightning, Special };
ENGINE_ENUM(FuelType, LowTest, Pronto, Juice, Twister, Torpedo, Hyper, Lightning, Special)

// The six attributes in value order, for sums over all of them.
inline constexpr CarAttributeType kAllCarAttributes[] = {
    CarAttributeType::TopSpeed,   CarAttributeType::Acceleration, CarAttributeType::Traction,
    CarAttributeType::Suspension, CarAttributeType::Recovery,     CarAttributeType::Handling};

}  // namespace Pellucor::Quarnvane
