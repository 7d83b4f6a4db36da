/*
 * Builds the popups' object trees in code and registers one builder per popup class with the popup
 * manager. Each builder creates its tree under the parent it is given, then stores pointers to the
 * parts in the popup's fields, which is how the popup reaches its texts, buttons and pages. Three
 * of them start from PopupShell, with its shade and card; the back button has neither and slides a
 * small panel of its own. A part left out of those assignments would be drawn but unknown to the
 * popup.
 */
#include "content/menus/MenuPopups.h"

#include <cmath>
#include <string>

#include "content/menus/MenuLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationIds.h"
#include "localization/LocalizedStrings.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/popups/BackButtonPopup.h"
#include "ui/framework/popups/GenericPopup.h"
#include "ui/framework/popups/LoadingAdPopup.h"
#include "ui/menus/ConsentPopup.h"

namespace Pellucor::Quarnvane::Content::Menus {

namespace {

using namespace UI::Popups;

using Ids = Localization::LocalizationIds;

// A button of a fixed width in a row that the row's layout places.
UI::Common::ResponsiveButton* RowButton(const std::string& name, Engine::RectTransform* row,
                                        Engine::Color color) {
    // The full-stretch anchors are only a starting value, since the row's layout controls both
    // width and height. The label starts empty.
    UI::Common::ResponsiveButton* button = Button(name, row, {0, 0}, {1, 1}, "", color);
    auto* element = button->gameObject()->AddComponent<Engine::LayoutElement>();
    element->preferredWidthValue = 360;
    // No flexible width means the button takes no share of spare room, so it keeps to its
    // preferred 360.
    element->flexibleWidthValue = 0;
    return button;
}

// The buttons sit in a centred row: one button alone is centred, two share the row.
GenericPopup* BuildGeneric(Engine::Transform* parent) {
    Engine::RectTransform* card = nullptr;
    auto* popup =
        PopupShell<GenericPopup>(parent, "GenericPopup(Clone)", {0.08f, 0.32f}, {0.92f, 0.68f}, card);
    // The insets of 8 at the sides and top keep the band inside the card's edge.
    Solid(Rect("TitleBand", card, {0, 0.78f}, {1, 1}, {8, 0}, {-8, -8}), Palette::secondary, true);
    popup->title = Label(Rect("Title", card, {0, 0.78f}, {1, 1}), "", 60);
    popup->text = Label(Rect("Text", card, {0.06f, 0.36f}, {0.94f, 0.76f}), "", 42, Palette::dim);
    Engine::RectTransform* row = Rect("Buttons", card, {0.06f, 0.06f}, {0.94f, 0.30f});
    auto* layout = row->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->childAlignment = Engine::TextAnchor::MiddleCenter;
    layout->spacing = 48;
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    // Forced expansion would divide the spare width among the buttons and undo the centred group.
    // Two buttons take 360 + 48 + 360 = 768 units, and what remains is left on both sides.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = true;
    popup->buttonOne = RowButton("ButtonOne", row, Palette::secondary);
    popup->buttonTwo = RowButton("ButtonTwo", row, Palette::accent);
    return popup;
}

// The waiting view (a ring of dots and "Loading") over the close button; after the wait has given
// up, the error view covers the waiting view with its own title and text, and the close button
// stays below both.
LoadingAdPopup* BuildLoadingAd(Engine::Transform* parent) {
    Engine::RectTransform* card = nullptr;
    auto* popup =
        PopupShell<LoadingAdPopup>(parent, "LoadingAdPopup(Clone)", {0.12f, 0.34f}, {0.88f, 0.66f}, card);
    auto* panel = card->gameObject()->AddComponent<LoadingAdPanel>();
    // The waiting and error views start at 0.30 of the card's height, which keeps them clear of
    // the close button between 0.06 and 0.26.
    Engine::RectTransform* waiting = Rect("Waiting", card, {0, 0.30f}, {1, 1});
    // A ring of dots as the waiting sign, the first one bright; squares, so it stays round.
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        Engine::RectTransform* at = Square("Dot" + std::to_string(i), waiting, {0.5f, 0.62f}, 36);
        // Sine for x and cosine for y start the ring at the top and run clockwise: dot 0 is at (0,
        // 100), dot 2 at (100, 0). The offsets are counted from the anchor point, not from the
        // view's corner.
        at->SetAnchoredPosition({100.0f * std::sin(a), 100.0f * std::cos(a)});
        auto* dot = Solid(at, i == 0 ? Palette::accent : Palette::dim);
        // Solid was called without rounding, so the image is not sliced and takes the dot sprite
        // whole.
        dot->sprite = DotSprite();
    }
    Caption(Rect("Text", waiting, {0, 0.04f}, {1, 0.24f}), Ids::LoadingScreen::LOADING, 44);
    // Created after the waiting view, so it draws over it; its opaque face is what hides the dots
    // and the text.
    Engine::RectTransform* error = Rect("Error", card, {0, 0.30f}, {1, 1}, {8, 0}, {-8, -8});
    Solid(error, Palette::panel, true);
    Caption(Rect("Title", error, {0.04f, 0.62f}, {0.96f, 0.90f}), Ids::PurchasePopup::TITLE_NOADS, 56,
            Palette::accent);
    Caption(Rect("Text", error, {0.06f, 0.08f}, {0.94f, 0.58f}), Ids::PurchasePopup::TEXT_NOADS, 40,
            Palette::dim);
    error->gameObject()->SetActive(false);
    UI::Common::ResponsiveButton* close = Button("Close", card, {0.25f, 0.06f}, {0.75f, 0.26f},
                                                 Ids::GenericPopup::CANCELBTN, Palette::secondary);
    // The listener holds a plain pointer, which works because the panel sits on the card that is
    // the button's own parent.
    close->onClick.AddListener([panel] { panel->OnClickClose(); });
    panel->content = waiting->gameObject();
    panel->errorNode = error->gameObject();
    popup->loadingAdPanel = panel;
    return popup;
}

// The terms page (text, an age chooser, decline and continue) over a waiting page for the form.
ConsentPopup* BuildConsent(Engine::Transform* parent) {
    using Strings = Localization::LocalizedStrings;
    Engine::RectTransform* card = nullptr;
    auto* popup =
        PopupShell<ConsentPopup>(parent, "ConsentPopup(Clone)", {0.06f, 0.24f}, {0.94f, 0.76f}, card);
    Engine::RectTransform* terms = Fill("Terms", card);
    Solid(Rect("TitleBand", terms, {0, 0.86f}, {1, 1}, {8, 0}, {-8, -8}), Palette::secondary, true);
    // The strings on this popup are read once, while it is built, and go in as plain text without
    // a LocalizedCaption.
    Label(Rect("Title", terms, {0, 0.86f}, {1, 1}), Strings::ConsentPopup::TITLE(), 60);
    Label(Rect("Text", terms, {0.06f, 0.54f}, {0.94f, 0.84f}), Strings::ConsentPopup::TEXT(), 40,
          Palette::dim);
    Label(Rect("AgeTitle", terms, {0.06f, 0.42f}, {0.94f, 0.52f}), Strings::ConsentPopup::AGESLIDERTITLE(),
          44);
    popup->youngerButton = Button("Younger", terms, {0.14f, 0.26f}, {0.34f, 0.40f}, "-", Palette::panelEdge);
    Solid(Rect("AgeBox", terms, {0.38f, 0.26f}, {0.62f, 0.40f}), Palette::background, true);
    // The age has a rectangle of its own with the box's anchors, and is created after the box so
    // that it draws on top. It stays empty until the popup writes to it.
    popup->ageText = Label(Rect("Age", terms, {0.38f, 0.26f}, {0.62f, 0.40f}), "", 64, Palette::accent);
    popup->olderButton = Button("Older", terms, {0.66f, 0.26f}, {0.86f, 0.40f}, "+", Palette::panelEdge);
    popup->noButton = Button("No", terms, {0.06f, 0.05f}, {0.47f, 0.20f}, Strings::ConsentPopup::NOBTN(),
                             Palette::secondary);
    popup->continueButton = Button("Continue", terms, {0.53f, 0.05f}, {0.94f, 0.20f},
                                   Strings::ConsentPopup::CONTINUEBTN(), Palette::accent);
    // This page is a bare label with no face behind it, so it reads clearly only while the terms
    // page is hidden. Both pages are left active here and handed over through termsPage and
    // waitingPage.
    Engine::RectTransform* waiting = Fill("Waiting", card);
    Label(Rect("Title", waiting, {0, 0.40f}, {1, 0.60f}), Strings::LoadingScreen::GETTING_THINGS_READY(), 48,
          Palette::dim);
    popup->termsPage = terms->gameObject();
    popup->waitingPage = waiting->gameObject();
    return popup;
}

BackButtonPopup* BuildBackButton(Engine::Transform* parent) {
    // Without PopupFrame there is no shade and no card, so the screen beneath stays in view.
    Engine::RectTransform* root = Fill("BackButtonPopup(Clone)", parent);
    auto* popup = root->gameObject()->AddComponent<BackButtonPopup>();
    popup->useAppearAnimation = false;
    popup->playOpenSound = false;
    // At the left end of the screens' title band, sliding in from the left edge.
    popup->animTargetPosIn = Rect("In", root, {0, 1}, {0, 1}, {20, -374}, {200, -240});
    // In and Out are markers without an image. Both are 180 by 134 units and differ only by 220 in
    // x; Out ends 20 units left of the root's edge, so the panel is wholly outside it. Bg starts
    // with Out's offsets, so a change of size or height has to be made in all three.
    popup->animTargetPosOut = Rect("Out", root, {0, 1}, {0, 1}, {-200, -374}, {-20, -240});
    Engine::RectTransform* bg = Rect("Bg", root, {0, 1}, {0, 1}, {-200, -374}, {-20, -240});
    Solid(bg, Palette::panelEdge, true);
    Solid(Rect("Face", bg, {0, 0}, {1, 1}, {6, 10}, {-6, -4}), Palette::accent, true);
    Label(Rect("Arrow", bg, {0, 0}, {1, 1}), "<", 80);
    // The press goes back; the button is not interactable while it slides.
    auto* press = bg->gameObject()->AddComponent<Engine::Button>();
    press->onClick.AddListener([popup] { popup->OnBackPressed(); });
    popup->button = press;
    popup->bg = bg;
    popup->animationDuration = 0.25f;
    popup->animCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The panel starts inactive, so nothing shows or takes a press until it is switched on.
    bg->gameObject()->SetActive(false);
    return popup;
}

}  // namespace

// Each builder's return type matches the class it is registered for. A new popup needs its own
// builder and a line here.
void AddPopupTemplates(PopupManager& manager) {
    manager.AddTemplate<GenericPopup>(BuildGeneric);
    manager.AddTemplate<LoadingAdPopup>(BuildLoadingAd);
    manager.AddTemplate<BackButtonPopup>(BuildBackButton);
    manager.AddTemplate<ConsentPopup>(BuildConsent);
}

}  // namespace Pellucor::Quarnvane::Content::Menus
