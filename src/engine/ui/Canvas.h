#pragma once
// The root of a UI tree. A root canvas in a screen-space mode lays its rectangle over the screen:
// size = screen size ÷ scale factor, centred, scaled by the scale factor, so that world units are
// screen pixels. World-space canvases are placed like any object; pointer events reach them by rays
// from the cameras that draw them (EventSystem.h).
#include "engine/math/Rect.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

enum class RenderMode : unsigned char { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public UIBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // As for renderers: sorting layers in ID order (used within -32768..32767), orders inside a layer.
    int sortingLayerID = 0;
    int sortingOrder = 0;
    // For nested canvases: sort by their own sorting layer and order instead of the root's.
    bool overrideSorting = false;
    float referencePixelsPerUnit = 100.0f;
    float planeDistance = 100.0f;
    bool pixelPerfect = false;

    float scaleFactor() const { return scaleFactor_; }
    // Root screen-space canvases only; values that are not positive and finite are ignored.
    void SetScaleFactor(float s);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The sorting order that decides what is on top: its own when root or overriding, else its parent
    // canvas's.
    int effectiveSortingOrder() const;
    int effectiveSortingLayerID() const;
    // Sorting among canvases: overlays above camera canvases above world canvases, then the sorting
    // layer, then the order.
    long long sortKey() const;

    // The screen area a screen-space canvas covers, in pixels (the whole screen); empty for world space.
    Rect pixelRect() const;

    // Fits a root screen-space canvas to the screen (no-op for others).
    void UpdateScreenRect();

    // Runs the scalers of the root canvases and lays out every UI tree now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
};

}  // namespace Engine
