#pragma once
// Transform paths for logs and lookups.
#include <string>

namespace Engine {
class Transform;
}

namespace Pellucor::Extensions::TransformExt {

// The names from the root down to `transform`, each after a "/" ("/Root/Child/Object"); empty
// for no transform.
std::string GetPath(const Engine::Transform* transform);

}  // namespace Pellucor::Extensions::TransformExt
