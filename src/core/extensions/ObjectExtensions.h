#pragma once
// Hierarchy helpers on game objects and transforms.
#include <string>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Pellucor::Extensions::ObjectExtensions {

// The names from the root of the object's hierarchy down to the object, joined by "/" with no
// leading "/" ("Root/Child/Object"); empty for no object. Builds in one text buffer shared by all
// calls (main thread only).
std::string GetHierarchyString(const Engine::GameObject* object);

// Destroys every child object of `transform` at once, from the last child to the first.
void DestroyAllChildrenImmediate(Engine::Transform* transform);

}  // namespace Pellucor::Extensions::ObjectExtensions
