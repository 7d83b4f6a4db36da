// The joystick configuration's setters, and its load from and save to the player's control
// settings, including saved values that are out of range.
#include <cmath>
#include <limits>

#include "InputWorld.h"
#include "hub/DV.h"

namespace RaceInputTests {

class JoystickConfigurationTest : public InputWorld {
protected:
    // A reference into the live profile: writing through it changes what the next load reads, but
    // the configuration itself stays as it was until then.
    PlayerProfile::ControlSettings& controls() { return profile->userSettings()->controlSettings; }
};

TEST_F(JoystickConfigurationTest, SettersMarkRealChangesAndAlwaysNotify) {
    int changes = 0;
    config->OnChange.Add({this, "count", [&changes] { ++changes; }});
    config->haveUnsavedChanged = false;

    // Writing back the current values shows that notifying and marking are separate: both calls
    // notify, and neither sets the mark.
    config->SetSensitivity(config->Sensitivity());
    config->SetShow(config->Show());
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(config->haveUnsavedChanged) << "same values are no change";

    config->SetShowHead(!config->ShowHead());
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(config->haveUnsavedChanged) << "the head is not saved";

    config->SetInverseYAxis(!config->InverseYAxis());
    EXPECT_TRUE(config->haveUnsavedChanged);
    config->SetInverseYAxis(!config->InverseYAxis());
    EXPECT_TRUE(config->haveUnsavedChanged) << "a setter never clears the mark";
    // Two setters with unchanged values, one for the head and two for the inversion make five
    // notifications.
    EXPECT_EQ(changes, 5);
    // A new configuration has 7 - 5.8 = 1.2 cm of travel, 5.8 being also the sensitivity that a
    // NaN falls back to on loading.
    EXPECT_NEAR(JoystickConfiguration().SizeInCM(), 1.2f, 1e-6f);
    // The listener is found by owner and name, so an empty function will do here. It must go
    // before the test ends, because it refers to a local counter.
    config->OnChange.Remove({this, "count", [] {}});
}

TEST_F(JoystickConfigurationTest, LoadsFromAndSavesToTheControlSettings) {
    controls() = {};
    controls().showVirtualStick = false;
    controls().showInputVisualizer = true;
    controls().inverseXAxis = true;
    controls().inverseYAxis = false;
    controls().vstickSize = 1.4f;
    controls().vstickSensitivity = 3.5f;
    int changes = 0;
    config->OnChange.Add({this, "count", [&changes] { ++changes; }});
    config->showHead = true;
    // The mark is set on purpose, so that the check after the load proves the load clears it. A
    // load also notifies nobody, which the zero count shows.
    config->haveUnsavedChanged = true;

    config->LoadFromProfile(*profile);
    EXPECT_FALSE(config->show);
    EXPECT_TRUE(config->showVisualizer);
    EXPECT_TRUE(config->inverseXAxis);
    EXPECT_FALSE(config->inverseYAxis);
    EXPECT_EQ(config->visualScale, 1.4f);
    EXPECT_EQ(config->sensitivity, 3.5f);
    EXPECT_TRUE(config->showHead) << "not a saved setting";
    EXPECT_FALSE(config->haveUnsavedChanged);
    EXPECT_EQ(changes, 0);

    // Right after a load there is nothing to write.
    controls().vstickSensitivity = 2.0f;
    // The configuration still holds 3.5 and the profile now 2.0. A save without the mark writes
    // nothing, so 2.0 survives.
    config->SaveToProfile(*profile);
    EXPECT_EQ(controls().vstickSensitivity, 2.0f);

    config->SetSensitivity(4.25f);
    config->SetVisualScale(0.8f);
    config->SetShow(true);
    // The setters above have set the mark, so this save writes. Settings they did not touch, such
    // as the visualiser and the x inversion, keep their loaded values.
    config->SaveToProfile(*profile);
    EXPECT_EQ(controls().vstickSensitivity, 4.25f);
    EXPECT_EQ(controls().vstickSize, 0.8f);
    EXPECT_TRUE(controls().showVirtualStick);
    EXPECT_TRUE(controls().showInputVisualizer);
    EXPECT_TRUE(controls().inverseXAxis);
    EXPECT_FALSE(config->haveUnsavedChanged);
    config->OnChange.Remove({this, "count", [] {}});
}

TEST_F(JoystickConfigurationTest, ApplyingTheProfileLoadsTheStickSettings) {
    controls().vstickSensitivity = 2.5f;
    controls().showVirtualStick = false;
    profile->ApplyProfile();
    EXPECT_EQ(config->sensitivity, 2.5f);
    EXPECT_FALSE(config->show);
    // The reader sees the new sensitivity at once: 7 - 2.5 = 4.5 cm, which is 708 pixels at 400
    // dpi.
    EXPECT_EQ(reader->sizeInPixels(), static_cast<int>(4.5f / 2.54f * reader->screenXDPI));
}

TEST_F(JoystickConfigurationTest, SavedSensitivityIsBroughtIntoRange) {
    // Saved files can hold anything: the stick keeps between 1 and 6 cm of travel.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float saved, loaded;
    };
    // Sensitivity is clamped to 1 to 6, which leaves 6 to 1 cm of travel; a saved 7 would
    // otherwise leave none. Infinities clamp like large numbers, but NaN has no order and gets the
    // default 5.8 instead of an end of the range.
    for (Row row : {Row{3.0f, 3.0f}, Row{1.0f, 1.0f}, Row{6.0f, 6.0f}, Row{0.2f, 1.0f}, Row{-4.0f, 1.0f},
                    Row{6.5f, 6.0f}, Row{7.0f, 6.0f}, Row{250.0f, 6.0f}, Row{inf, 6.0f}, Row{-inf, 1.0f},
                    Row{nan, 5.8f}}) {
        SCOPED_TRACE(row.saved);
        controls().vstickSensitivity = row.saved;
        config->LoadFromProfile(*profile);
        EXPECT_EQ(config->sensitivity, row.loaded);
        EXPECT_GT(reader->sizeInPixels(), 0);
    }
    // The stick's graphics keep between half and twice their size.
    for (Row row : {Row{1.4f, 1.4f}, Row{0.1f, 0.5f}, Row{-3.0f, 0.5f}, Row{1e30f, 2.0f}, Row{inf, 2.0f},
                    Row{nan, 1.0f}}) {
        SCOPED_TRACE(row.saved);
        // Same rule with other limits: 0.1 is raised to 0.5, 1e30 is cut to 2.0, and NaN gives the
        // plain size 1.0.
        controls().vstickSize = row.saved;
        config->LoadFromProfile(*profile);
        EXPECT_EQ(config->visualScale, row.loaded);
    }
}

TEST_F(JoystickConfigurationTest, SavedSettingsFileWithAnOutOfRangeStickLoadsSafely) {
    // The same through the settings file the player's device wrote.
    auto loaded = DV::FromJson<UserSettings>(
        R"({"controlSettings": {"vstickSensitivity": 9.0, "vstickSize": 2.0, "controlType": "VirtualJoystick"}})");
    // Only the control settings are copied over, so the rest of the player's settings stay as they
    // were.
    profile->userSettings()->controlSettings = loaded.controlSettings;
    config->LoadFromProfile(*profile);
    EXPECT_EQ(config->sensitivity, JoystickConfiguration::maxSensitivity);
    EXPECT_EQ(config->visualScale, 2.0f);
    // The sensitivity of 9 was cut to 6, which leaves 1 cm: 1 / 2.54 * 400 = 157 pixels.
    EXPECT_EQ(reader->sizeInPixels(), static_cast<int>(1.0f / 2.54f * reader->screenXDPI));
}

}  // namespace RaceInputTests
