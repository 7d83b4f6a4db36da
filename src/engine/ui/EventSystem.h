#pragma once
// Pointer events for the UI, one per runtime (created by the first canvas). In OnInput, after the
// input system has applied the frame's events, each touch and mouse event is raycast against the
// screen-space canvases and turned into enter/exit, down/up/click and begin-drag/drag/end-drag
// events for the components under it. Down, up, click, drag and drop bubble to the nearest object
// up the hierarchy with a handler; enter and exit go to every object the pointer enters or leaves.
//
// A raycast hits active, enabled graphics that are raycast targets, inside enabled root canvases,
// under canvas groups that all block raycasts (alpha does not matter) and inside their masks. The
// top hit is the one in the canvas with the highest sort order, then the one drawn last (later in
// hierarchy order).
//
// World-space canvases are hit by the ray through the pointer from a camera that draws them (one
// drawing to the screen, its viewport holding the pointer, its culling mask holding the canvas's
// layer), met in each graphic's plane; masks clip in their own planes. Screen-space canvases are on
// top of them, as they are drawn over the cameras; among world-space hits a later-drawn camera's
// are on top, then the canvas sort order, then the nearer canvas, then hierarchy order.
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

struct PointerEvent;

class EventSystem : public EngineSystem {
public:
    // The current runtime's event system, if one was created.
    static EventSystem* current();

    int order() const override { return -90; }  // after the input system
    void OnInput() override;

    // Pixels a pressed pointer must travel before a drag begins.
    int pixelDragThreshold = 10;
    // Seconds within which a second press on the same object counts as a double click.
    double multiClickTime = 0.3;
    bool sendEvents = true;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old object and selects the new one (null to clear), sending their events.
    void SetSelectedGameObject(GameObject* go);

    // Every hit at a screen point, top first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // True when the pointer's last event hit a UI object (-1 is the mouse).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    const PointerEventData* GetPointerData(int pointerId) const;

    // Processes one pointer event now (OnInput does this for the input system's events).
    void ProcessPointerEvent(const PointerEvent& e);

private:
    void Press(PointerEventData& d, GameObject* current, double time);
    void Release(PointerEventData& d, GameObject* current, bool canceled);
    void Move(PointerEventData& d, GameObject* current);
    void Drag(PointerEventData& d);
    void EnterExit(PointerEventData& d, GameObject* newEnter);

    struct PointerState {
        PointerEventData data;
        bool down = false;
    };
    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

}  // namespace Engine
