#pragma once
// One car of the car list: its handling, card, pictures, model and sounds. Models, pictures,
// sounds and meshes are named by their addresses.
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/math/Color.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarPhysicsSettings.h"

namespace Pellucor::Quarnvane {

class CarDefinition {
public:
    CarName name = CarName::Falcon;
    Zone foundAtOrLater = Zone::NewZealand;  // first zone in which the car can be found
    std::string carVisualsModel;
    Engine::AssetRef<CarPhysicsSettings> physicsSettings;
    std::string icon;
    std::string largeIcon;
    Engine::Color cardBackgroundColor = Engine::Color(1, 1, 1, 1);
    std::string smallPreviewCardBackgroundSprite;
    Engine::AssetRef<CarCard> carCard;
    std::string SfxPack;
    std::string colliderMesh;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("foundAtOrLater", foundAtOrLater);
        v("carVisualsModel", carVisualsModel);
        v("physicsSettings", physicsSettings);
        v("icon", icon);
        v("largeIcon", largeIcon);
        v("cardBackgroundColor", cardBackgroundColor);
        v("smallPreviewCardBackgroundSprite", smallPreviewCardBackgroundSprite);
        v("carCard", carCard);
        v("SfxPack", SfxPack);
        v("colliderMesh", colliderMesh);
    }
};

}  // namespace Pellucor::Quarnvane
