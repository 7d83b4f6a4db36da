#pragma once
// The avatar pictures a racer can wear (designer data asset): one entry per AvatarId, at the index
// equal to the id's value. Pictures are named by their sprite address.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "profile/definitions/AvatarId.h"

namespace Pellucor::Quarnvane {

class Avatars : public Engine::AssetOf<Avatars> {
public:
    struct Avatar {
        AvatarId id = AvatarId::Invalid;
        std::string sprite;

        template <class V>
        void Fields(V& v) {
            v("id", id);
            v("sprite", sprite);
        }
    };

    std::string mysteryAvatar;  // a not yet revealed avatar
    std::vector<Avatar> avatars;
    std::vector<AvatarId> starterAvatars;  // given to bots without an avatar of their own

    // The picture at the id's index; nothing outside the array.
    std::optional<std::string> GetAvatarSprite(AvatarId avatarId) const {
        const int index = static_cast<int>(avatarId);
        if (index < 0 || static_cast<size_t>(index) >= avatars.size()) return std::nullopt;
        return avatars[static_cast<size_t>(index)].sprite;
    }
    // Every id in enum order except Invalid (Starter1 included).
    static std::vector<AvatarId> GetAllAvatars() {
        std::vector<AvatarId> all;
        for (const auto& entry : Engine::EnumEntries<AvatarId>())
            if (entry.value != AvatarId::Invalid) all.push_back(entry.value);
        return all;
    }

    template <class V>
    void Fields(V& v) {
        v("mysteryAvatar", mysteryAvatar);
        v("avatars", avatars);
        v("starterAvatars", starterAvatars);
    }
};

}  // namespace Pellucor::Quarnvane
