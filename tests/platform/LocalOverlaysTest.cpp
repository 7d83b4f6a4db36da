// The drawn advert and consent form close by their own buttons and timers, with or without a
// completion to call.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "PlatformWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "platform/LocalOverlays.h"

namespace PlatformTests {
namespace {

using Platform::AdOverlay;
using Platform::ConsentFormOverlay;

void Press(Engine::Behaviour* overlay, const std::string& path) {
    Engine::Transform* button = overlay->transform()->Find(path);
    ASSERT_NE(button, nullptr) << path;
    button->gameObject()->GetComponent<Engine::Button>()->Press();
}

TEST(LocalOverlays, EveryWayOutClosesTheOverlayAndCallsItsCompletionOnce) {
    struct Case {
        const char* name;
        bool withCompletion;
        // Shows the overlay, ends it its own way; the completion, if given, counts its calls.
        std::function<Engine::Behaviour*(int* calls)> showAndEnd;
    };
    PlatformWorld world{"qv-overlays"};
    const Case cases[] = {
        {"the advert's close button", true,
         [](int* calls) {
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
        Engine::Ref<Engine::GameObject> object(c.showAndEnd(&calls)->gameObject());
        // A press and the timer in the same frames after it change nothing more.
        for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
        EXPECT_FALSE(object) << c.name << ": the overlay is still on screen";
        EXPECT_EQ(calls, c.withCompletion ? 1 : 0) << c.name;
    }
    EXPECT_EQ(Engine::FindObjectOfType<AdOverlay>(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<ConsentFormOverlay>(), nullptr);
}

}  // namespace
}  // namespace PlatformTests
