#pragma once
// What the local advert and consent stand-ins draw over the game where pictures exist (a window or
// offscreen): a full-screen advert with a countdown and a close button, and a small consent form
// with accept-all and reject-all buttons, in the game's language (OverlayTexts.h). Each lives on an object of
// its own, kept across scene loads, on a canvas above every other; its answer comes once, also when the
// object goes away.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace Engine {
class Text;
}

namespace Platform {

class AdOverlay : public Engine::Behaviour {
public:
    static constexpr const char* TypeName = "AdOverlay";
    static constexpr const char* kCloseLabel = "X";

    // Plays for `seconds` of unscaled time; onEnd(true) when it ran to the end, onEnd(false) when
    // the close button (or the object's removal) ended it early.
    static AdOverlay* Show(const std::string& headline, double seconds,
                           std::function<void(bool watched)> onEnd);

    void Close() { End(false); }
    double remaining() const { return remaining_; }

    void Update() override;
    void OnDestroy() override;

private:
    void End(bool watched);
    std::function<void(bool)> onEnd_;
    bool ended_ = false;
    double remaining_ = 0;
    Engine::Text* countdown_ = nullptr;
};

class ConsentFormOverlay : public Engine::Behaviour {
public:
    static constexpr const char* TypeName = "ConsentFormOverlay";

    // Waits for the player's choice: onAnswer(true) for accept, onAnswer(false) for reject, and no
    // answer (nullopt) when the form goes away unanswered. With autoAnswerSeconds >= 0 the form
    // answers `autoAccept` by itself after that much unscaled time (runs that nobody plays).
    static ConsentFormOverlay* Show(double autoAnswerSeconds, bool autoAccept,
                                    std::function<void(std::optional<bool> accepted)> onAnswer);

    void Answer(std::optional<bool> accepted);

    void Update() override;
    void OnDestroy() override;

private:
    std::function<void(std::optional<bool>)> onAnswer_;
    bool answered_ = false;
    double autoAnswerSeconds_ = -1;
    bool autoAccept_ = true;
};

}  // namespace Platform
