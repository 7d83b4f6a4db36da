# The game's layers above the engine and the platform stand-ins, lowest first. A file may include
# headers of its own layer and of the layers below it (the engine and the platform always); the
# build fails on any other include of a game header. A lower layer reaches a higher one through a
# channel, a hook or a small interface that it declares itself; the hub hands out the object behind
# such an interface (core/hub/DVLinks.cpp).
set(QV_LAYERS
  core            # machinery: channel and callback types, variables, sets, logging, utilities
  enums           # the enums the definitions, records and sheets share: zones, cars, parts, fuels
  ui/framework    # menu navigation, popups, widgets, menu sounds
  devtools        # the developer menu and GUI; higher layers register their tools with it
  services        # interfaces of the advert, analytics and frame-rate services
  store           # the store's catalogue: products, offers, purchase channels
  online/config   # the remote configuration: the service wrapper and the typed reads of every key
  profile         # definitions, the player profile, its records, storage and economy rules
  online          # the economy sheets and their downloads (they read the player's inventory)
  localization    # texts and formatting
  race            # tracks, the race, cars, bots, input
  ui/widgets      # value formatters, timers and small animated widgets of menus and race screens
  ui/settings     # the settings screen's language, controls and graphics quality widgets
  presentation    # car visuals, cameras, effects and sound
  ui/race         # race screens and tutorials
  ui/menus        # main menu, popups and progression screens
  services/impl   # the advert, analytics, consent and attribution services behind their interfaces
  root            # the composition root: the hub, the registry, the boot
  content)        # the designer's side: scenes and templates built from data/

# The folders of each layer (relative to src/); a layer named after a folder holds that folder.
set(QV_LAYER_core core)
set(QV_LAYER_core_EXCLUDE core/boot core/hub core/registry)
set(QV_LAYER_root core/boot core/hub core/registry)
set(QV_LAYER_online_EXCLUDE online/config)
set(QV_LAYER_services_EXCLUDE services/impl)
foreach(layer ${QV_LAYERS})
  if(NOT DEFINED QV_LAYER_${layer})
    set(QV_LAYER_${layer} ${layer})
  endif()
endforeach()

# The hub's interface: declarations that every layer may include although the hub itself is
# built in the root (its getters hand out assets of every layer, declared but not defined here).
set(QV_HUB_INTERFACE
  core/hub/DV.h core/hub/DVAssetList.h core/hub/Services.h
  core/registry/AssetRegistry.h core/registry/RegistryTypes.h)
