/*
 * Creates or removes a single object whose Update sends the frame time to the debug overlay.
 * Recorded() holds the reference that Enable, Disable and Toggle consult to tell whether the graph
 * is on. Start sets up the graph under the same key that Update adds values to.
 */
#include "ui/framework/widgets/FrameTimingGraph.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "platform/DebugGraphOverlay.h"

namespace {
// A local static is built on first use, so it does not depend on the order in which globals are
// initialised.
Engine::Ref<FrameTimingGraph>& Recorded() {
    static Engine::Ref<FrameTimingGraph> recorded;
    return recorded;
}
}  // namespace

FrameTimingGraph* FrameTimingGraph::instance() {
    return Recorded().get();
}

void FrameTimingGraph::Toggle() {
    if (instance())
        Disable();
    else
        Enable();
}

void FrameTimingGraph::Enable() {
    if (instance()) return;
    Engine::GameObject* object = Engine::GameObject::Create("FrameTimingGraph");
    Engine::DontDestroyOnLoad(object);
    Recorded() = object->AddComponent<FrameTimingGraph>();
    Platform::DebugGraphOverlay::Instance().SetDrawing(true);
}

void FrameTimingGraph::Disable() {
    if (FrameTimingGraph* graph = instance()) Engine::Destroy(graph->gameObject());
    // Cleared at once, so Enable can make a new instance straight away, even if the old object has
    // not gone yet.
    Recorded() = nullptr;
}

void FrameTimingGraph::Start() {
    Platform::DebugGraphOverlay::Instance().SetGraph(frameTimeGraphKey, "frameTime", 0.0f, 0.04f, 0,
                                                     Engine::Color(0, 1, 0, 1), false);
}

void FrameTimingGraph::Update() {
    const float dt = Engine::Time::deltaTime();
    Platform::DebugGraphOverlay& overlay = Platform::DebugGraphOverlay::Instance();
    overlay.AddValue(frameTimeGraphKey, dt);
    char line[64];
    // snprintf never writes past the buffer; 0.0167 gives "frameTime: 0.0167 s", well within 64
    // characters.
    std::snprintf(line, sizeof line, "frameTime: %.4f s", static_cast<double>(dt));
    overlay.SetPersistentLog(frameTimeLogKey, line);
}
