#pragma once
// Pumps the HTTP client once per frame: first in the frame start, so a request's completion
// callback (and any routine waiting on the request) sees the transfer before other systems run.
// The runtime creates it with itself; without a runtime, call HttpClient::Poll() directly.
#include "engine/core/EngineSystem.h"

namespace Engine {

class HttpSystem : public EngineSystem {
public:
    int order() const override { return -1000; }
    void OnFrameStart() override;
};

}  // namespace Engine
