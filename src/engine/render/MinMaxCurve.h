#pragma once
// A particle setting that is a constant, a curve over the system's duration, or a random pick
// between two constants or two curves. `multiplier` scales whatever the mode gives, so code can
// turn a designer's value up or down without losing it.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace Engine {

struct MinMaxCurve {
    enum class Mode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

    Mode mode = Mode::Constant;
    float constant = 0.0f;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    AnimationCurve curve;     // Curve, and the upper curve of TwoCurves
    AnimationCurve curveMin;  // the lower curve of TwoCurves
    float multiplier = 1.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}  // NOLINT: a number is a constant setting
    MinMaxCurve(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}
    MinMaxCurve(float scale, AnimationCurve c) : mode(Mode::Curve), curve(std::move(c)), multiplier(scale) {}

    // t: 0..1 through the system's duration (or the particle's life); random01 picks between two.
    float Evaluate(float t, float random01 = 0.0f) const {
        switch (mode) {
            case Mode::Curve:
                return curve.Evaluate(t) * multiplier;
            case Mode::TwoCurves: {
                float a = curveMin.Evaluate(t), b = curve.Evaluate(t);
                return (a + (b - a) * random01) * multiplier;
            }
            case Mode::TwoConstants:
                return (constantMin + (constantMax - constantMin) * random01) * multiplier;
            case Mode::Constant:
                break;
        }
        return constant * multiplier;
    }
};

struct MinMaxGradient {
    enum class Mode { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3 };

    Mode mode = Mode::Color;
    Engine::Color color = Engine::Color::white();     // Color, and the second of TwoColors
    Engine::Color colorMin = Engine::Color::white();  // the first of TwoColors
    Engine::Gradient gradient;
    Engine::Gradient gradientMin;

    MinMaxGradient() = default;
    MinMaxGradient(Engine::Color c) : color(c) {}  // NOLINT: a colour is a constant setting
    MinMaxGradient(Engine::Color a, Engine::Color b) : mode(Mode::TwoColors), color(b), colorMin(a) {}

    Engine::Color Evaluate(float t, float random01 = 0.0f) const {
        switch (mode) {
            case Mode::Gradient:
                return gradient.Evaluate(t);
            case Mode::TwoColors:
                return Engine::Color::Lerp(colorMin, color, random01);
            case Mode::TwoGradients:
                return Engine::Color::Lerp(gradientMin.Evaluate(t), gradient.Evaluate(t), random01);
            case Mode::Color:
                break;
        }
        return color;
    }
};

}  // namespace Engine
