/*
 * Keeps shared ownership of sprites in a map by name and hands out plain pointers to them.
 */
#include "engine/ui/SpriteLibrary.h"

namespace Engine {

SpriteLibrary& SpriteLibrary::Default() {
    static SpriteLibrary library;
    return library;
}

void SpriteLibrary::Register(std::shared_ptr<const Sprite> sprite) {
    if (!sprite || sprite->name.empty()) return;
    // A name registered again replaces the earlier sprite, so pointers from Find should not be
    // kept.
    sprites_[sprite->name] = std::move(sprite);
}

const Sprite* SpriteLibrary::Find(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second.get();
}

}  // namespace Engine
