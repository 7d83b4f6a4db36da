#pragma once
// Smooth 2-D gradient noise with values of about 0..1 (0.5 on average), for the computer drivers'
// wandering attention. The same input always gives the same value.
namespace Pellucor::Quarnvane::AI {

float PerlinNoise(float x, float y);

}  // namespace Pellucor::Quarnvane::AI
