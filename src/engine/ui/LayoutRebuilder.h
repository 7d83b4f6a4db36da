#pragma once
// Runs the layout of a UI subtree: for the horizontal axis and then the vertical one, first the
// layout inputs bottom-up (children before parents), then the controllers top-down (a node's own
// size fitter, then its layout group placing its children).
namespace Engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Layout runs for every canvas each frame; marking is kept for callers that expect it.
    static void MarkLayoutForRebuild(RectTransform*) {}
};

}  // namespace Engine
