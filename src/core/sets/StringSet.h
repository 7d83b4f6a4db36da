#pragma once
// A set of texts, compared by their characters.
#include <string>

#include "core/sets/RuntimeSet.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class StringSet : public Engine::AssetOf<StringSet, RuntimeSet<std::string>> {};

}  // namespace Pellucor::Quarnvane
