#pragma once
// Sprites found by name: the inline icons of rich text (<sprite name=coins>) and sprite atlases
// looked up by name. The game registers its icons here; a name nobody registered draws nothing
// (the text keeps its space).
#include <map>
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace Engine {

class SpriteLibrary {
public:
    // The process's library.
    static SpriteLibrary& Default();

    void Register(std::shared_ptr<const Sprite> sprite);
    // Null when there is no sprite of that name.
    const Sprite* Find(const std::string& spriteName) const;
    void Clear() { sprites_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace Engine
