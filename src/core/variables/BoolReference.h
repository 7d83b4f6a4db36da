#pragma once
// A bool that is a designer constant or the value of a BoolVariable.
#include "core/variables/BoolVariable.h"
#include "core/variables/VariableReference.h"

namespace Pellucor::Quarnvane {

class BoolReference : public VariableReference<BoolReference, bool, BoolVariable> {};

}  // namespace Pellucor::Quarnvane
