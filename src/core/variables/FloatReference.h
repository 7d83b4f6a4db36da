#pragma once
// A float that is a designer constant or the value of a FloatVariable.
#include "core/variables/FloatVariable.h"
#include "core/variables/VariableReference.h"

namespace Pellucor::Quarnvane {

class FloatReference : public VariableReference<FloatReference, float, FloatVariable> {};

}  // namespace Pellucor::Quarnvane
