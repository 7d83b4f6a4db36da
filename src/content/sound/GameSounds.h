#pragma once
// The game's sounds from data/sounds: the car sound packs, the car sound's design and the music
// tracks (Sounds.json), with their clips as Ogg Vorbis files under the same folder.
#include <string>

namespace Engine {
class AssetStore;
class GameObject;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class MusicManager;
namespace Game {
class CarController;
}
}  // namespace Pellucor::Quarnvane

namespace Pellucor::Quarnvane::Content {

void RegisterSoundAssetTypes(Engine::AssetStore& store);
// Loads <dataDir>/sounds and makes it the clips' folder. False (logged) when the data is unreadable.
bool LoadGameSounds(Engine::AssetStore& store, const std::string& dataDir);
// The car's sound on a child "Sound" of the car, tuned by the "CarSound" design.
void AddCarSound(Game::CarController& car);
// The music manager on `owner` with the "Music" tracks.
MusicManager* AddMusic(Engine::GameObject& owner);

}  // namespace Pellucor::Quarnvane::Content
