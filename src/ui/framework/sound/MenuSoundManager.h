#pragma once
// Plays the menu sounds raised on the menu-sound channel: looks the id up in the list, draws a
// volume and pitch, scales the volume by the player's volumes and plays the clip on a pooled source.
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "ui/framework/sound/AudioSourcePool.h"
#include "ui/framework/sound/MenuSoundList.h"

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class MenuSoundManager : public Engine::Behaviour {
public:
    // The player's master x effects volume; installed by the game. While it is unset (no profile
    // or audio settings yet) nothing plays.
    static inline std::function<bool(float& volumeScale)> volumeScale;
    static constexpr int preparedSources = 3;

    std::shared_ptr<MenuSoundList> menuSoundList;

    void PlayMenuSound(MenuSoundID soundID, float delay);
    void PlayIncrementalMenuSound(MenuSoundID soundID, float t, float delay);
    const std::vector<Engine::AudioSource*>& sources() const { return pool_.pool(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    MenuSound* Find(MenuSoundID soundID);

    AudioSourcePool pool_;
    std::set<MenuSoundID> warned_;
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane::UI
