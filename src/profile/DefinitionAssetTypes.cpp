/*
 * Gives an asset store the list of definition and presentation types it can create by name. The
 * store is the caller's and is only filled here; nothing is loaded or kept. RegisterType is a
 * template on the asset class, which is why the header of each listed class is included above.
 */
#include "profile/DefinitionAssetTypes.h"

#include "profile/Avatars.h"
#include "profile/BotUsernameList.h"
#include "profile/ButtonScaleCurve.h"
#include "profile/CarCard.h"
#include "profile/CarDefinitionList.h"
#include "profile/CarPart.h"
#include "profile/CarPartList.h"
#include "profile/CarPhysicsSettings.h"
#include "profile/Colors.h"
#include "profile/FollowCameraSettings.h"
#include "profile/Fuel.h"
#include "profile/IapProduct.h"
#include "profile/RuntimeCarPhysicsSettings.h"
#include "profile/ScaleCurveTypes.h"
#include "profile/VehicleRuntimeValues.h"

namespace Pellucor::Quarnvane {

void RegisterDefinitionAssetTypes(Engine::AssetStore& store) {
    // Text and class are written separately, so renaming a class leaves its text unchanged. The
    // names all differ, so the order of the calls carries no meaning.
    store.RegisterType<Avatars>("Avatars");
    store.RegisterType<BotUsernameList>("BotUsernameList");
    store.RegisterType<ButtonScaleCurve>("ButtonScaleCurve");
    store.RegisterType<CarCard>("CarCard");
    store.RegisterType<CarDefinitionList>("CarDefinitionList");
    store.RegisterType<CarPart>("CarPart");
    store.RegisterType<CarPartList>("CarPartList");
    store.RegisterType<CarPhysicsSettings>("CarPhysicsSettings");
    store.RegisterType<Colors>("Colors");
    store.RegisterType<FollowCameraSettings>("FollowCameraSettings");
    store.RegisterType<Fuel>("Fuel");
    store.RegisterType<IapProduct>("IapProduct");
    store.RegisterType<RuntimeCarPhysicsSettings>("RuntimeCarPhysicsSettings");
    store.RegisterType<ScaleCurveTypes>("ScaleCurveTypes");
    store.RegisterType<VehicleRuntimeValues>("VehicleRuntimeValues");
}

}  // namespace Pellucor::Quarnvane
