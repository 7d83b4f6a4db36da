#pragma once
// Display hint for the editor: the elements of the marked array field are labelled with the member
// names of an enum, element i with the i-th name. The game only carries it.
//
//     static const auto kLabels = NamedArrayAttribute::Of<CardType>();
#include <string_view>
#include <vector>

#include "engine/serialization/Enum.h"

namespace Pellucor::Utils {

struct NamedArrayAttribute {
    // The enum's member names, in declaration order.
    std::vector<std::string_view> targetEnum;

    template <Engine::NamedEnum E>
    static NamedArrayAttribute Of() {
        NamedArrayAttribute attribute;
        for (const auto& entry : Engine::EnumEntries<E>()) attribute.targetEnum.push_back(entry.name);
        return attribute;
    }
};

}  // namespace Pellucor::Utils
