#pragma once
// The hub's asset getters: for every named asset of the registry (hub/AssetRegistry.h), a function
// DVAssets::<asset name>() giving the asset, or null when the hub, its registry or the registry's
// entry is missing. A few field reads, no lookup; a getter never creates the hub.
//
// Each category of the registry lists its assets once, in hub/assets/<category path>.h, one line
// per asset: X(category path, asset type, asset name). That line makes the registry's field and
// its place in the registry's JSON, the getter's declaration (in the category's header) and
// definition (composition/hub/DVAssetGetters.cpp), and the registration of the asset's type in the
// asset store (composition/registry). A file includes the headers of the categories whose getters
// it calls, so that a new asset recompiles the registry and those files only.
//
// A new asset: its line in the category's list, a forward declaration beside the list when its
// type is new to the category, the type's header in composition/registry/RegistryAssets.h when it
// is new to the registry; in the data, the asset in data/assets/registry/<category>.json and its
// name in AssetRegistry.json (the field and the category's `all`). Types are named without their
// namespace; a type outside the game's namespace is given an alias in it (the GUI skin, in
// hub/assets/UI.h).

// Declares the getter of one listed asset; expanded inside namespace DVAssets.
#define QV_DV_GETTER(path, Type, Name) Quarnvane::Type* Name();
