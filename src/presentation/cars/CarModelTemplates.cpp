/*
 * Maps addresses to builder functions in one map for the whole program; an address must be
 * registered before Instantiate can build from it.
 */
#include "presentation/cars/CarModelTemplates.h"

#include <map>

namespace Pellucor::Quarnvane {

namespace {
// Built on first use, so static initialisers elsewhere can already register.
std::map<std::string, CarModelTemplates::Builder>& Builders() {
    static std::map<std::string, CarModelTemplates::Builder> builders;
    return builders;
}
}  // namespace

void CarModelTemplates::Register(const std::string& address, Builder builder) {
    // Registering an address again replaces its builder.
    Builders()[address] = std::move(builder);
}

bool CarModelTemplates::Has(const std::string& address) {
    return Builders().count(address) != 0;
}

Engine::GameObject* CarModelTemplates::Instantiate(const std::string& address, Engine::Transform* parent) {
    auto it = Builders().find(address);
    return it == Builders().end() ? nullptr : it->second(parent);
}

void CarModelTemplates::Clear() {
    Builders().clear();
}

}  // namespace Pellucor::Quarnvane
