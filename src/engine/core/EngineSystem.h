#pragma once
// A part of the engine that hooks into the frame (physics, input, rendering, audio, HTTP).
namespace Engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within a phase.
    virtual int order() const { return 0; }
    virtual void OnFrameStart() {}
    // After every component's FixedUpdate in one fixed step: simulate and send contact callbacks.
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnInput() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
};

}  // namespace Engine
