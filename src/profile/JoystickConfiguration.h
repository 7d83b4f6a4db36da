#pragma once
// The virtual stick's live settings during play: shown or not, steering visualiser, axis inversion,
// sensitivity (which sets the stick's physical travel) and visual scale. The saved copy lives in the
// player's control settings; LoadFromProfile fills the asset from them and SaveToProfile writes
// changed values back (saving the settings file is the caller's step).
#include "core/events/MulticastCallback.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class PlayerProfile;

class JoystickConfiguration : public Engine::AssetOf<JoystickConfiguration> {
public:
    // The sensitivity range the settings offer. The setters do not clamp; values read from saved
    // settings are clamped into it, so the stick always keeps a travel of at least 1 cm.
    static constexpr float minSensitivity = 1.0f;
    static constexpr float maxSensitivity = 6.0f;
    static constexpr float defaultSensitivity = 5.8f;
    // The stick's graphics from half to twice their size: smaller is hard to see, larger covers the race.
    static constexpr float minVisualScale = 0.5f;
    static constexpr float maxVisualScale = 2.0f;

    bool inverseXAxis = false;
    bool inverseYAxis = false;
    bool show = true;
    bool showVisualizer = false;
    bool showHead = false;
    float visualScale = 1.0f;
    float sensitivity = defaultSensitivity;
    // A saved setting changed since the last load or save.
    bool haveUnsavedChanged = false;
    // Raised by every property set, changed or not. Not authored; a copy starts without listeners.
    MulticastCallback<> OnChange;

    bool Show() const { return show; }
    bool ShowVisualizer() const { return showVisualizer; }
    bool InverseXAxis() const { return inverseXAxis; }
    bool InverseYAxis() const { return inverseYAxis; }
    bool ShowHead() const { return showHead; }
    float Sensitivity() const { return sensitivity; }
    float VisualScale() const { return visualScale; }
    // Each setter marks an unsaved change when the value differs (ShowHead is not saved and never
    // marks one), then raises OnChange.
    void SetShow(bool value);
    void SetShowVisualizer(bool value);
    void SetInverseXAxis(bool value);
    void SetInverseYAxis(bool value);
    void SetShowHead(bool value);
    void SetSensitivity(float value);
    void SetVisualScale(float value);

    // Stick travel in centimetres: 7 - sensitivity.
    float SizeInCM() const { return 7.0f - sensitivity; }

    // Copies the six saved fields from the profile's control settings and clears the unsaved mark.
    // Does not raise OnChange. A saved sensitivity is clamped to minSensitivity..maxSensitivity (not
    // a number gives the default), the visual scale to minVisualScale..maxVisualScale (not a number
    // gives 1).
    void LoadFromProfile(PlayerProfile& profile);
    // When something changed: writes the six fields into the profile's control settings and clears
    // the mark. Does not save the settings file.
    void SaveToProfile(PlayerProfile& profile);

    template <class V>
    void Fields(V& v) {
        v("inverseXAxis", inverseXAxis);
        v("inverseYAxis", inverseYAxis);
        v("show", show);
        v("showVisualizer", showVisualizer);
        v("showHead", showHead);
        v("visualScale", visualScale);
        v("sensitivity", sensitivity);
    }

private:
    void Changed() const;
};

}  // namespace Pellucor::Quarnvane
