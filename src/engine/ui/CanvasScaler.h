#pragma once
// Sets the scale factor of its root canvas from the screen: a constant factor, a scale relative to
// a reference resolution, or a constant physical size from the screen density. Runs every frame and
// whenever the canvases are updated. The scaling steps are virtual so that a game scaler can
// replace one of them.
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    // MatchWidthOrHeight blends the width and height ratios (in log space) by matchWidthOrHeight;
    // Expand takes the smaller ratio (the whole reference fits), Shrink the larger.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    enum class Unit { Centimeters, Millimeters, Inches, Points, Picas };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float referencePixelsPerUnit = 100.0f;
    // ConstantPixelSize
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 width, 1 height
    // ConstantPhysicalSize: one canvas unit is one physical unit.
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;

    // Runs the scaling step of the current mode.
    void Handle();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

protected:
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();
    void SetScaleFactor(float s);
    void SetReferencePixelsPerUnit(float ppu);
    // The size of the screen the canvas covers, in pixels.
    Vector2 screenSize() const;
    Canvas* targetCanvas() const;

private:
    Canvas* handled_ = nullptr;  // the target while Handle runs
};

}  // namespace Engine
