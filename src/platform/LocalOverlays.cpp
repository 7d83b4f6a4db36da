/*
 * Builds the advert and consent overlays from plain boxes, texts and buttons, and reports how each
 * one ended. Show creates the canvas and its widgets, then adds the behaviour that holds the
 * callback. After that a button, the timer in Update or the object's destruction can end it. These
 * paths compete for one stored callback, and whichever takes it first leaves it empty for the
 * others.
 */
#include "platform/LocalOverlays.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/OverlayTexts.h"

namespace Platform {
namespace {

// Above the game's canvases, whatever they sort by.
constexpr int kOverlaySortingOrder = 30000;

// A canvas of its own over the screen, laid out for a 1080×1920 portrait reference.
Engine::RectTransform* OverlayCanvas(const std::string& name) {
    Engine::RectTransform* root = Engine::RectTransform::Create(name);
    // A scene change must not remove the overlay, since its removal would count as an answer.
    Engine::DontDestroyOnLoad(root->gameObject());
    auto* canvas = root->gameObject()->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = kOverlaySortingOrder;
    auto* scaler = root->gameObject()->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
    scaler->referenceResolution = {1080, 1920};
    return root;
}

// A coloured rectangle placed by fractions of its parent. With both offsets at zero the edges sit
// exactly on the anchors, so x from 0.08 to 0.92 covers 84% of the parent's width.
Engine::RectTransform* Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 min,
                           Engine::Vector2 max, Engine::Color color) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    rect->SetAnchors(min, max);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->gameObject()->AddComponent<Engine::Image>()->color = color;
    return rect;
}

Engine::Text* Words(Engine::Transform* parent, Engine::Vector2 min, Engine::Vector2 max,
                    const std::string& value, float size, Engine::Color color = Engine::Color::white()) {
    Engine::RectTransform* rect = Engine::RectTransform::Create("Text", parent);
    rect->SetAnchors(min, max);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    auto* text = rect->gameObject()->AddComponent<Engine::Text>();
    text->fontSize = size;
    text->color = color;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    // The label must not catch the touch meant for the button under it.
    text->raycastTarget = false;
    text->SetText(value);
    return text;
}

// The label fills the whole box, and the Button sits on the same object as the box's Image.
Engine::Button* PushButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 min,
                           Engine::Vector2 max, const std::string& label, Engine::Color color) {
    Engine::RectTransform* rect = Box(name, parent, min, max, color);
    Words(rect, {0, 0}, {1, 1}, label, 48);
    return rect->gameObject()->AddComponent<Engine::Button>();
}

// Rounds up, so 4.2 seconds left reads 5 and 0 appears only when the time is over. Negative time
// is held at 0.
std::string CountdownText(double remaining) {
    return OverlayTextFor(OverlayText::ClosesIn,
                          std::to_string(static_cast<int>(std::ceil(std::fmax(0.0, remaining)))));
}

}  // namespace

// The returned pointer belongs to the engine object and goes with it, so a caller must not keep it
// past the end callback.
AdOverlay* AdOverlay::Show(const std::string& headline, double seconds, std::function<void(bool)> onEnd) {
    Engine::RectTransform* root = OverlayCanvas("AdOverlay");
    // Covers the screen and takes every touch: the game is not reachable behind the advert.
    Box("Backdrop", root, {0, 0}, {1, 1}, {0.04f, 0.04f, 0.06f, 1.0f});
    Engine::RectTransform* creative =
        Box("Creative", root, {0.08f, 0.30f}, {0.92f, 0.70f}, {0.16f, 0.45f, 0.80f, 1});
    Box("Stripe", creative, {0, 0.42f}, {1, 0.58f}, {0.98f, 0.62f, 0.10f, 1});
    Words(creative, {0, 0.62f}, {1, 0.95f}, headline, 84);
    Words(creative, {0, 0.05f}, {1, 0.38f}, OverlayTextFor(OverlayText::LocalTestAdvert), 44,
          {0.85f, 0.90f, 1, 1});
    auto* overlay = root->gameObject()->AddComponent<AdOverlay>();
    overlay->onEnd_ = std::move(onEnd);
    overlay->remaining_ = seconds;
    overlay->countdown_ = Words(root, {0.05f, 0.90f}, {0.70f, 0.97f}, CountdownText(seconds), 48);
    overlay->countdown_->alignment = Engine::TextAnchor::MiddleLeft;
    Engine::Button* close =
        PushButton("Close", root, {0.82f, 0.905f}, {0.95f, 0.965f}, kCloseLabel, {0.30f, 0.30f, 0.34f, 1});
    // The raw pointer is enough here, because the button is a child of the object that carries the
    // overlay.
    close->onClick.AddListener([overlay] { overlay->Close(); });
    return overlay;
}

void AdOverlay::Update() {
    // Unscaled time keeps the countdown running while the game's time scale is zero.
    remaining_ -= Engine::Time::unscaledDeltaTime();
    if (countdown_) countdown_->SetText(CountdownText(remaining_));
    if (remaining_ <= 0) End(true);
}

void AdOverlay::OnDestroy() {
    // If End has already taken the callback this finds it empty and does nothing; otherwise the
    // removal counts as closed early.
    if (auto onEnd = std::exchange(onEnd_, nullptr)) onEnd(false);
}

// The overlay goes first, with or without a completion; the completion then runs once.
void AdOverlay::End(bool watched) {
    // The first ending wins: a close tap after the countdown has run out cannot turn a watched
    // advert into an unwatched one.
    if (std::exchange(ended_, true)) return;
    Engine::Destroy(gameObject());
    // The callback is moved out before it is called, so a nested call or a later OnDestroy finds
    // nothing to run.
    if (auto onEnd = std::exchange(onEnd_, nullptr)) onEnd(watched);
}

// Both timer settings are stored on the form before its first Update can read them. The two
// buttons have equal boxes, each 41% of the card's width.
ConsentFormOverlay* ConsentFormOverlay::Show(double autoAnswerSeconds, bool autoAccept,
                                             std::function<void(std::optional<bool>)> onAnswer) {
    Engine::RectTransform* root = OverlayCanvas("ConsentFormOverlay");
    Box("Shade", root, {0, 0}, {1, 1}, {0, 0, 0, 0.6f});
    Engine::RectTransform* card = Box("Card", root, {0.10f, 0.34f}, {0.90f, 0.66f}, {0.95f, 0.96f, 0.98f, 1});
    const Engine::Color ink{0.10f, 0.12f, 0.18f, 1};
    Words(card, {0.05f, 0.78f}, {0.95f, 0.95f}, OverlayTextFor(OverlayText::PrivacyTitle), 60, ink);
    Words(card, {0.06f, 0.40f}, {0.94f, 0.76f}, OverlayTextFor(OverlayText::PrivacyBody), 38,
          {0.30f, 0.33f, 0.40f, 1});
    auto* form = root->gameObject()->AddComponent<ConsentFormOverlay>();
    form->onAnswer_ = std::move(onAnswer);
    form->autoAnswerSeconds_ = autoAnswerSeconds;
    form->autoAccept_ = autoAccept;
    PushButton("Reject", card, {0.06f, 0.08f}, {0.47f, 0.30f}, OverlayTextFor(OverlayText::RejectAll),
               {0.45f, 0.48f, 0.55f, 1})
        ->onClick.AddListener([form] { form->Answer(false); });
    PushButton("Accept", card, {0.53f, 0.08f}, {0.94f, 0.30f}, OverlayTextFor(OverlayText::AcceptAll),
               {0.16f, 0.45f, 0.80f, 1})
        ->onClick.AddListener([form] { form->Answer(true); });
    return form;
}

void ConsentFormOverlay::Update() {
    // A negative time means waiting for the player without limit. Zero passes this test and is
    // answered in the first Update.
    if (autoAnswerSeconds_ < 0) return;
    autoAnswerSeconds_ -= Engine::Time::unscaledDeltaTime();
    if (autoAnswerSeconds_ <= 0) Answer(autoAccept_);
}

void ConsentFormOverlay::OnDestroy() {
    // An unanswered form reports nullopt, which keeps "no choice" apart from a rejection.
    if (auto onAnswer = std::exchange(onAnswer_, nullptr)) onAnswer(std::nullopt);
}

// Shared by the buttons and the timer; only the first call counts, so a tap on Accept is not
// overridden by an automatic rejection later.
void ConsentFormOverlay::Answer(std::optional<bool> accepted) {
    if (std::exchange(answered_, true)) return;
    Engine::Destroy(gameObject());
    if (auto onAnswer = std::exchange(onAnswer_, nullptr)) onAnswer(accepted);
}

}  // namespace Platform
