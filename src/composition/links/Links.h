#pragma once
// The hooks through which a lower layer reaches a higher one are installed from here, one file per
// boundary, named for it (docs/architecture.md, "Hooks", lists every hook with the file that
// declares it and the one that installs it). The game installs them once at start-up
// (InstallLinks, from the scene registration, before the boot scene loads) and the menus' at the
// start of every boot. A test or tool that builds only part of the game installs the boundaries it
// needs.

namespace Pellucor::Quarnvane {

// The localization's texts for lower layers: the saved settings' language, the countdown's unit
// texts and the offers' price texts.
struct LocalizationLinks {
    static void Install();
};

// What the profile's rules are told by the race (the loaded track's game mode, a car's place and
// time, the raced distance, the bot skill manager's record) and by the backend client (avatar and
// trophy submissions). Keeps the profile's other links.
struct ProfileLinks {
    static void Install();
};

// What the race's cars are given by the presentation: their look (CarLook), their sound's answers
// and the light-impact vibration of props.
struct CarLinks {
    static void Install();
};

// The advert, analytics, consent and frame-rate services: the hub's advert manager and frame-rate
// sampler (only where none is set), the loading-advert panel's question whether a rewarded advert
// is ready, the race's consent and race-started analytics. Keeps the race's other hooks.
struct ServiceLinks {
    static void Install();
};

// What the race asks of its screens: the running tutorial is told of its steps.
struct RaceScreenLinks {
    static void Install();
};

// What the menu framework is told (what a screen change activates, the tutorial popup, the menu
// sound volume, the game's number format), the staff login chooser's menu switch, the loaded
// garage's way to its screen through the door, and the race channels the menus follow. Each boot installs
// them again: the relay follows the boot's channels.
struct MenuLinks {
    static void Install();
};

// Every boundary but the menus', in this order: localization, profile, cars, services, race screens.
void InstallLinks();

}  // namespace Pellucor::Quarnvane
