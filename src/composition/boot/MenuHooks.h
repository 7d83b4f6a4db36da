#pragma once
// Connects the menu framework to the game's services: what a screen change activates, the press
// curves of buttons, the menu-sound volumes, and the race channels the menus follow.

namespace Pellucor::Quarnvane {

// Installs the hooks; a later call (a new boot in the same process) installs them again.
void InstallMenuHooks();

}  // namespace Pellucor::Quarnvane
