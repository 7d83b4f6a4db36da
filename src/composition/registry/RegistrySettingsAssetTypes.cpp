#include "composition/registry/RegistryAssetTypeGroups.h"

#include "composition/registry/RegistryAssets.h"

namespace Pellucor::Quarnvane {

void RegisterSettingsAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<ButtonScaleCurve>("ButtonScaleCurve");
    store.RegisterType<CarPhysicsSettings>("CarPhysicsSettings");
    store.RegisterType<CardGainRarityMultiplierSettings>("CardGainRarityMultiplierSettings");
    store.RegisterType<FPSCounter>("FPSCounter");
    store.RegisterType<FollowCameraSettings>("FollowCameraSettings");
    store.RegisterType<Gui::GUISkin>("GUISkin");
    store.RegisterType<HapticEffectList>("HapticEffectList");
    store.RegisterType<HapticFeedbackSettings>("HapticFeedbackSettings");
    store.RegisterType<InputReader>("InputReader");
    store.RegisterType<JoystickConfiguration>("JoystickConfiguration");
    store.RegisterType<RuntimeCarPhysicsSettings>("RuntimeCarPhysicsSettings");
    store.RegisterType<ScaleCurveTypes>("ScaleCurveTypes");
    store.RegisterType<VehicleRuntimeValues>("VehicleRuntimeValues");
}

}  // namespace Pellucor::Quarnvane
