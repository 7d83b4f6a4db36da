#pragma once
// Helpers of the store sheets: finding a catalogue asset by its asset name in the registry's
// lists, and reading an enum cell that must name a defined value.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/util/CSVReader.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

using StoreAssetList = std::vector<Engine::AssetRef<Engine::Asset>>;

// The first asset of type T whose asset name equals `name` exactly, searching the lists in order.
template <class T>
T* FindStoreAsset(std::string_view name, std::initializer_list<const StoreAssetList*> lists) {
    if (name.empty()) return nullptr;
    for (const StoreAssetList* list : lists) {
        if (!list) continue;
        for (const auto& ref : *list)
            if (ref.name() == name)
                if (T* asset = dynamic_cast<T*>(ref.get())) return asset;
    }
    return nullptr;
}

// The enum cell at the cursor, moving on one cell. A number or a combination of names that is no
// declared value counts as not recognised and gives the default, like an empty cell.
template <Engine::NamedEnum E>
E ReadDefinedEnum(Utils::CSVReader& reader, E defaultValue) {
    E value = reader.ReadNextEnum<E>(defaultValue);
    return Engine::IsDefined(value) ? value : defaultValue;
}

// The same for one cell's text.
template <Engine::NamedEnum E>
E ParseDefinedEnum(std::string_view cell, E defaultValue) {
    std::optional<E> value = Utils::CSVReader::ParseEnum<E>(cell);
    return value && Engine::IsDefined(*value) ? *value : defaultValue;
}

}  // namespace Pellucor::Quarnvane
