/*
 * Puts one "/" before the transform's own path; a null transform gives an empty string, not "/".
 */
#include "core/extensions/TransformExt.h"

#include "engine/core/Transform.h"

namespace Pellucor::Extensions::TransformExt {

std::string GetPath(const Engine::Transform* transform) {
    if (!transform) return {};
    return "/" + transform->GetPath();
}

}  // namespace Pellucor::Extensions::TransformExt
