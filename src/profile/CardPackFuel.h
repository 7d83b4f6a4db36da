#pragma once
// Copies of one fuel roll of a rarity in an opened card pack: the remote value, defaulting to the
// same-named field of the registry's card-gain settings (1 without them).
#include "enums/DefinitionEnums.h"

namespace Pellucor::Quarnvane {

int CardPackFuelCopies(Rarity rarity);

}  // namespace Pellucor::Quarnvane
