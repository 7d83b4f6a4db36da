#pragma once
// Connects the advert, analytics, consent and frame-rate services to the game: the hub's advert
// manager and frame-rate sampler, and the race's consent and race-started hooks.
namespace Pellucor::Quarnvane {

struct ServiceLinks {
    // Installs what is not installed yet; keeps the race's other hooks.
    static void Install();
};

}  // namespace Pellucor::Quarnvane
