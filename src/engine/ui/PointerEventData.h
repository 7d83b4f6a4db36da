#pragma once
// What pointer handlers receive: where the pointer is and has been, and which objects it pressed,
// drags and hovers. Object references read as null once the object is destroyed.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Camera;
class EventSystem;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition{};
    long long sortKey = 0;  // canvas order; higher is on top
    int index = 0;          // place in the hit list, 0 being the top
    // On a world-space canvas: the camera whose ray hit it, the point hit and how far along the ray.
    Ref<Camera> eventCamera;
    Vector3 worldPosition{};
    float distance = 0.0f;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    EventSystem* eventSystem = nullptr;
    bool used = false;
    void Use() { used = true; }
    GameObject* selectedObject() const;
};

enum class PointerButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;  // the touch id, or -1 for the mouse
    PointerButton button = PointerButton::Left;
    Vector2 position{};
    Vector2 delta{};  // since the previous event of this pointer
    Vector2 pressPosition{};
    int clickCount = 0;
    double clickTime = 0.0;
    bool dragging = false;
    // Sliders and the like turn this off on the potential drag so that drags begin at once.
    bool useDragThreshold = true;
    bool eligibleForClick = false;

    Ref<GameObject> pointerEnter;     // the object under the pointer whose enter was sent
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the object hit when pressed, handler or not
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;  // the object receiving drag events
    std::vector<Ref<GameObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    // The camera of a world-space canvas under the pointer now, and at the press (null on screen):
    // for turning the pointer's position into the canvas's local space.
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera.get(); }
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera.get(); }
};

}  // namespace Engine
