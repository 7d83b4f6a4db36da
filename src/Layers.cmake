# The game's layers above the engine and the platform stand-ins, lowest first. A file may include
# headers of its own layer and of the layers below it (the engine and the platform always); the
# build fails on any other include of a game header. A lower layer reaches a higher one through a
# channel, a hook or a small interface that it declares itself; the root installs the hooks
# (composition/links) and the hub hands out the object behind such an interface
# (composition/hub/DVLinks.cpp).
set(QV_LAYERS
  core            # machinery: channel and callback types, variables, sets, logging, utilities
  hub             # the hub's interface: the DV getters and the asset registry's declarations
  enums           # the enums the definitions, records and sheets share: zones, cars, parts, fuels
  ui/framework    # menu navigation, popups, widgets, menu sounds
  devtools        # the developer menu and GUI; higher layers register their tools with it
  services        # interfaces of the advert, analytics and frame-rate services
  store           # the store's catalogue: products, offers, purchase channels
  remoteconfig    # the remote configuration: the service wrapper and the typed reads of every key
  profile         # definitions, the player profile, its records, storage and economy rules
  online          # the economy sheets and their downloads (they read the player's inventory)
  localization    # texts and formatting
  race            # tracks, the race, cars, bots, input
  ui/widgets      # value formatters, timers and small animated widgets of menus and race screens
  ui/settings     # the settings screen's language, controls and graphics quality widgets
  presentation    # car visuals, cameras, effects and sound
  ui/race         # race screens and tutorials
  ui/menus        # main menu, popups and progression screens
  vendors         # the advert, analytics, consent and attribution services behind their interfaces
  composition     # the composition root: the hub, the registry, the boot
  content)        # the designer's side: scenes and templates built from data/

# The folders of each layer (relative to src/): a layer holds the folder of its name.
foreach(layer ${QV_LAYERS})
  set(QV_LAYER_${layer} ${layer})
endforeach()

# The tests: a test stands in the layer of what it tests (tests/<folder> mirrors src/<folder>).
# Test folders that mirror no folder of src/, with the layer of what they test:
set(QV_TEST_LAYER_fuzz profile)  # the saved records' loader under mutated input
# What every game test may use to set up a real world: the registry's asset types, the boot, and the
# designer's scenes and templates (real tracks and cars).
set(QV_TEST_FIXTURES composition content)
# The layers above its own that a folder's tests use, and why:
set(QV_TEST_USES_core race)           # runtime sets and variables shown on the race's car set and track
set(QV_TEST_USES_profile online race) # the profile's rules fed by the real economy sheets and races
set(QV_TEST_USES_remoteconfig profile) # the remote values read through the profile's card-pack rules
set(QV_TEST_USES_store profile)       # the catalogue's rules against a real player profile
