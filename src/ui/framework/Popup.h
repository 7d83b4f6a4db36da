#pragma once
// The base of every popup and its layer enum. A popup scales and fades in from its resting point
// over 0.2 s of unscaled time, out again when it closes, and completes exactly once: its
// completion chain (the caller's callback, then the popup manager's) runs with a ResultData.
#include <functional>
#include <memory>

#include <cstdint>
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/serialization/Enum.h"
#include "ui/framework/MenuSoundID.h"

namespace Engine {
class CanvasGroup;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI::Popups {

enum class PopupLayer { Lowest = 0, BeforeTopMenu = 1, AboveAll = 2 };
ENGINE_ENUM(PopupLayer, Lowest, BeforeTopMenu, AboveAll)

// Every concrete popup class names itself with `static constexpr const char* TypeName`.
class Popup : public Engine::Behaviour {
public:
    // What a popup hands to its completion callback.
    class ResultData {
    public:
        virtual ~ResultData() = default;
        Popup* popup = nullptr;
        bool wasCancelled = false;
    };
    using Completion = std::function<void(const ResultData&)>;

    static constexpr float animationSeconds = 0.2f;

    Engine::Transform* content = nullptr;  // the body the animations move and scale
    bool useAppearAnimation = true;
    bool useDisappearAnimation = true;
    bool playOpenSound = true;
    MenuSoundID openSoundId = MenuSoundID::OPEN_POPUP;
    std::function<void()> onStartClosing;  // once, when the popup starts to close

    virtual void InitPopup(Completion onComplete);
    // A race starting to load: completes at once as cancelled, without animation.
    virtual void OnRaceStartingToLoad();
    virtual void ClosePopup();
    virtual void ClosePopup(std::shared_ptr<ResultData> result);
    // Closes as cancelled, with the disappear animation.
    virtual void ForceClosePopup();

    void StartAppearSequence(Engine::Vector3 originPosition, Engine::Vector3 targetPosition);
    // Completes without animation; a popup completes only once, whatever path closes it.
    void FinalClose(std::shared_ptr<ResultData> result);

    bool isClosing() const { return isClosing_; }
    bool isCompleted() const { return completed_; }
    bool isAnimating() const { return animation_ != Animation::None; }

    void Update() override;
    void OnDestroy() override;

protected:
    void StartDisappearSequence(Engine::Vector3 from, std::shared_ptr<ResultData> result);

private:
    enum class Animation { None, Appear, Disappear };
    void Step(float p);

    Completion onPopupComplete_;
    Animation animation_ = Animation::None;
    float animationTimer_ = 0.0f;
    Engine::Vector3 appearOriginPos_;
    Engine::Vector3 appearTargetPos_;
    Engine::Vector3 disappearStartPos_;
    std::shared_ptr<ResultData> pendingResult_;
    Engine::CanvasGroup* canvasGroup_ = nullptr;
    bool isClosing_ = false;
    bool isBeingDestroyed_ = false;
    bool completed_ = false;
    Engine::Vector3 origScale_{1, 1, 1};
    std::uint64_t raceListener_ = 0;
};

}  // namespace Pellucor::Quarnvane::UI::Popups
