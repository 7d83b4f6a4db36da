#pragma once
// A int that is a designer constant or the value of a IntVariable.
#include "core/variables/IntVariable.h"
#include "core/variables/VariableReference.h"

namespace Pellucor::Quarnvane {

class IntReference : public VariableReference<IntReference, int, IntVariable> {};

}  // namespace Pellucor::Quarnvane
