#pragma once
// Tag texts of the quick-play start; nothing in the game reads them.
namespace Pellucor::Quarnvane {

struct QuickPlay {
    static constexpr const char* playRestoreSceneTag = "play_restore_scene";
    static constexpr const char* quickPlaySceneTag = "quick_play_scene";
    static constexpr const char* quickPlayTag = "quick_play";
};

}  // namespace Pellucor::Quarnvane
