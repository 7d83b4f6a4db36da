#pragma once
// What the inventory holds of one car, part or fuel as far as the definitions' upgrade rules need
// it: the amount of cards (or units) and the level. The definitions take it as an argument so that
// they stay free of the profile; the profile looks it up and passes it in.
namespace Pellucor::Quarnvane {

struct OwnedCards {
    int amount = 0;
    int level = 0;
};

}  // namespace Pellucor::Quarnvane
