#pragma once
// The built-in processors. Registered names and parameters:
//   "Normalize"        min, max, zero      float to 0..1, or to -1..1 around zero when one is given;
//                                        vectors to unit length
//   "Invert"           x, y (1 = invert)   negates the value (per axis for vectors)
//   "Scale"            factor, x, y        multiplies the value (vectors by factor·(x, y))
//   "Clamp"            min, max            clamps the value (vectors per axis)
//   "AxisDeadzone"     min, max            per axis: |v| < min is 0, |v| > max is ±1, rescaled between
//   "StickDeadzone"    min, max            the same on the vector's length, keeping its direction
// A min or max of 0 in the dead zones means the default from InputSettings.
#include "engine/input/InputProcessor.h"

namespace Engine {

class NormalizeProcessor : public InputProcessor {
public:
    float min = 0.0f, max = 1.0f;
    float zero = 0.0f;
    bool hasZero = false;  // without a zero, min maps to 0
    float Process(float value, const InputControl* control) override;
    Vector2 Process(Vector2 value, const InputControl* control) override;
    bool SetParameter(const std::string& name, float value) override;
};

class InvertProcessor : public InputProcessor {
public:
    bool invertX = true, invertY = true;
    float Process(float value, const InputControl* control) override;
    Vector2 Process(Vector2 value, const InputControl* control) override;
    bool SetParameter(const std::string& name, float value) override;
};

class ScaleProcessor : public InputProcessor {
public:
    float factor = 1.0f, x = 1.0f, y = 1.0f;
    float Process(float value, const InputControl* control) override;
    Vector2 Process(Vector2 value, const InputControl* control) override;
    bool SetParameter(const std::string& name, float value) override;
};

class ClampProcessor : public InputProcessor {
public:
    float min = -1.0f, max = 1.0f;
    float Process(float value, const InputControl* control) override;
    Vector2 Process(Vector2 value, const InputControl* control) override;
    bool SetParameter(const std::string& name, float value) override;
};

class AxisDeadzoneProcessor : public InputProcessor {
public:
    float min = 0.0f, max = 0.0f;
    float Process(float value, const InputControl* control) override;
    Vector2 Process(Vector2 value, const InputControl* control) override;
    bool SetParameter(const std::string& name, float value) override;
};

class StickDeadzoneProcessor : public InputProcessor {
public:
    float min = 0.0f, max = 0.0f;
    float Process(float value, const InputControl* control) override;
    Vector2 Process(Vector2 value, const InputControl* control) override;
    bool SetParameter(const std::string& name, float value) override;
};

}  // namespace Engine
