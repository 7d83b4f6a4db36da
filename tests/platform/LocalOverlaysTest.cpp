// The drawn advert and consent form close by their own buttons and timers, with or without a
// completion to call, and speak the game's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "PlatformWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Utf8.h"
#include "engine/localization/LocalizationSystem.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/LocalOverlays.h"
#include "platform/OverlayTexts.h"

namespace PlatformTests {
namespace {

using Platform::AdOverlay;
using Platform::ConsentFormOverlay;

// Presses the button at this path below the overlay directly, with no pointer input. A failed
// ASSERT returns from this helper only, so the calling case carries on.
void Press(Engine::Behaviour* overlay, const std::string& path) {
    Engine::Transform* button = overlay->transform()->Find(path);
    ASSERT_NE(button, nullptr) << path;
    button->gameObject()->GetComponent<Engine::Button>()->Press();
}

TEST(LocalOverlays, EveryWayOutClosesTheOverlayAndCallsItsCompletionOnce) {
    struct Case {
        const char* name;
        // Sets only the expected number of calls, 1 or 0. The lambda itself decides whether a
        // completion is passed.
        bool withCompletion;
        // Shows the overlay, ends it its own way; the completion, if given, counts its calls.
        std::function<Engine::Behaviour*(int* calls)> showAndEnd;
    };
    PlatformWorld world{"qv-overlays"};
    const Case cases[] = {
        {"the advert's close button", true,
         [](int* calls) {
             // The amounts tell the outcomes apart: closing early adds 1 and a watched advert adds
             // 10. A total of 1 therefore proves both a single call and the right result, as two
             // early closes would give 2.
             AdOverlay* ad = AdOverlay::Show("Ad", 5, [calls](bool watched) { *calls += watched ? 10 : 1; });
             Press(ad, "Close");
             return ad;
         }},
        {"the advert's close button, no completion", false,
         [](int*) {
             AdOverlay* ad = AdOverlay::Show("Ad", 5, {});
             Press(ad, "Close");
             return ad;
         }},
        {"the advert's timer, no completion", false, [](int*) { return AdOverlay::Show("Ad", 0, {}); }},
        {"the form's accept button", true,
         [](int* calls) {
             // With -1 the form is left to its buttons, while the timer case below passes 0. An
             // empty optional does not equal true, so a form that ends without an answer adds 10,
             // just as a rejection does.
             ConsentFormOverlay* form = ConsentFormOverlay::Show(
                 -1, false, [calls](std::optional<bool> accepted) { *calls += accepted == true ? 1 : 10; });
             Press(form, "Card/Accept");
             return form;
         }},
        {"the form's reject button, no completion", false,
         [](int*) {
             ConsentFormOverlay* form = ConsentFormOverlay::Show(-1, false, {});
             Press(form, "Card/Reject");
             return form;
         }},
        {"the form's timer, no completion", false,
         [](int*) { return ConsentFormOverlay::Show(0, true, {}); }},
    };
    for (const Case& c : cases) {
        int calls = 0;
        // The Ref is taken while the object still exists and turns false once it is destroyed,
        // which a raw pointer could not show. In the timer cases the overlay has not been ended
        // yet and closes during the frames below.
        Engine::Ref<Engine::GameObject> object(c.showAndEnd(&calls)->gameObject());
        // A press and the timer in the same frames after it change nothing more.
        for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
        EXPECT_FALSE(object) << c.name << ": the overlay is still on screen";
        EXPECT_EQ(calls, c.withCompletion ? 1 : 0) << c.name;
    }
    // Looks for overlays of either type in the whole world, so one that a case left behind under
    // another object is found too.
    EXPECT_EQ(Engine::FindObjectOfType<AdOverlay>(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<ConsentFormOverlay>(), nullptr);
}

// Reads the text at or below the object at this path. A missing path gives an empty string, so the
// comparison fails with a readable message instead of using a null pointer.
std::string Label(Engine::Behaviour* overlay, const std::string& path) {
    Engine::Transform* at = overlay->transform()->Find(path);
    return at ? at->gameObject()->GetComponentInChildren<Engine::Text>(true)->text() : "";
}

TEST(LocalOverlays, TheyFollowTheSelectedLanguageAndHaveTextsForEveryShippedOne) {
    PlatformWorld world{"qv-overlay-texts"};
    using Engine::LocalizationSystem;
    // The localization state is static and outlives a test, so it is reset here and again at the
    // end. Otherwise a language selected elsewhere could replace the English expected first.
    LocalizationSystem::Reset();
    const char* data = std::getenv("QV_TEST_DATA");
    // Has to stop the test here, as building a std::string from a null pointer is undefined.
    ASSERT_NE(data, nullptr);
    LocalizationSystem::Load(std::string(data) + "/localization");

    // No language selected yet: English.
    ConsentFormOverlay* form = ConsentFormOverlay::Show(-1, false, {});
    EXPECT_EQ(Label(form, "Card/Accept"), "Accept all");
    // Answering closes this form before the next one is shown. The German labels are read from a
    // new form, not from one that was open when the language changed.
    form->Answer(true);
    ASSERT_TRUE(LocalizationSystem::SetSelectedLocale("de"));
    form = ConsentFormOverlay::Show(-1, false, {});
    EXPECT_EQ(Label(form, "Card/Accept"), "Alle akzeptieren");
    EXPECT_EQ(Label(form, "Card/Reject"), "Alle ablehnen");
    form->Answer(true);
    AdOverlay* ad = AdOverlay::Show("Werbung", 3, {});
    // A sixtieth of a second into a three second advert, the countdown must still read 3 and not
    // 2.
    world.Step(1.0 / 60);
    bool countdownFound = false;
    for (auto* text : ad->gameObject()->GetComponentsInChildren<Engine::Text>(true))
        countdownFound = countdownFound || text->text() == "Schließt in 3";
    EXPECT_TRUE(countdownFound);
    ad->Close();

    // Every language the game ships has texts of its own, and the game's fonts draw them all.
    const std::vector<std::string> own = Platform::OverlayTextLanguages();
    Engine::FontLibrary& fonts = Engine::FontLibrary::Default();
    for (const auto& locale : LocalizationSystem::AvailableLocales()) {
        // Membership is checked separately because OverlayTextIn answers an unknown language in
        // English, so getting a text back does not prove that the language has its own.
        EXPECT_NE(std::find(own.begin(), own.end(), locale.code), own.end()) << locale.code;
        // English is left out because its own text is the one the others must differ from.
        if (locale.code != "en")
            EXPECT_NE(Platform::OverlayTextIn(locale.code, Platform::OverlayText::AcceptAll), "Accept all")
                << locale.code;
        // Covers the ids from 0 to LocalTestAdvert, so a text added after that one needs this
        // bound moved. The "9" is the argument for texts that take one, which has its digit
        // checked along with the letters. A negative family means that no font has the character.
        for (int id = 0; id <= static_cast<int>(Platform::OverlayText::LocalTestAdvert); ++id)
            for (char32_t c : Engine::Utf8::Decode(
                     Platform::OverlayTextIn(locale.code, static_cast<Platform::OverlayText>(id), "9")))
                EXPECT_GE(fonts.FamilyFor(c), 0)
                    << locale.code << " U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(Platform::OverlayTextIn("xx", Platform::OverlayText::AcceptAll), "Accept all");
    LocalizationSystem::Reset();
}

}  // namespace
}  // namespace PlatformTests
