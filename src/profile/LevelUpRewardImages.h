#pragma once
// The pictures of the level-up reward cards (designer data asset): shared frames and card faces,
// the part list for part icons, and one entry per reward kind with its icon, background, glow and
// rarity pictures. Pictures are named by their sprite address; an empty name is no picture. In data
// a reward image is an object whose "$type" names its class.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/serialization/Json.h"
#include "enums/DefinitionEnums.h"
#include "profile/EconomyRows.h"
#include "profile/definitions/CarPartList.h"
#include "profile/definitions/CardPack.h"

namespace Engine {
class Image;
}

namespace Pellucor::Quarnvane {

class LevelUpRewardImages : public Engine::AssetOf<LevelUpRewardImages> {
public:
    using RewardType = LevelUpRewardType;

    // The pictures of one reward kind.
    class RewardImage {
    public:
        virtual ~RewardImage() = default;

        RewardType reward = RewardType::PRONTO;
        std::string backgroundSprite;
        std::string glowSprite;
        std::string rarityFrameSprite;
        std::string rarityTagSprite;
        Rarity rarity = Rarity::Common;

        // Shows the reward's icon on the image.
        virtual void ApplyIconToImage(Engine::Image& image) const = 0;
        // The background shows backgroundSprite; the rarity frame and tag show their pictures tinted
        // with the rarity's colour. Each image is enabled only when its picture exists.
        virtual void ApplyBackgroundToImage(Engine::Image& backgroundImage, Engine::Image& rarityFrame,
                                            Engine::Image& rarityTag, Rarity rarity) const;
        // The image shows glowSprite.
        virtual void ApplyGlowToImage(Engine::Image& image) const;

        virtual const char* TypeName() const = 0;
        virtual Engine::JsonValue Write() const = 0;
        virtual Engine::JsonReadResult Read(const Engine::JsonValue& json) = 0;
        // A new entry of the class with that name; null for an unknown name.
        static std::unique_ptr<RewardImage> Create(std::string_view typeName);

        template <class V>
        void Fields(V& v) {
            v("reward", reward);
            v("backgroundSprite", backgroundSprite);
            v("glowSprite", glowSprite);
            v("rarityFrameSprite", rarityFrameSprite);
            v("rarityTagSprite", rarityTagSprite);
            v("rarity", rarity);
        }
    };

    // A reward whose icon is a picture of its own.
    class SpriteImage : public RewardImage {
    public:
        static constexpr const char* ClassName = "SpriteImage";
        std::string image;

        void ApplyIconToImage(Engine::Image& target) const override;
        const char* TypeName() const override { return ClassName; }
        Engine::JsonValue Write() const override;
        Engine::JsonReadResult Read(const Engine::JsonValue& json) override;

        template <class V>
        void Fields(V& v) {
            RewardImage::Fields(v);
            v("image", image);
        }
    };

    // A reward whose icon is a card pack's icon.
    class CardPackImage : public RewardImage {
    public:
        static constexpr const char* ClassName = "CardPackImage";
        Engine::AssetRef<CardPack> iconCardPack;

        void ApplyIconToImage(Engine::Image& target) const override;
        const char* TypeName() const override { return ClassName; }
        Engine::JsonValue Write() const override;
        Engine::JsonReadResult Read(const Engine::JsonValue& json) override;

        template <class V>
        void Fields(V& v) {
            RewardImage::Fields(v);
            v("iconCardPack", iconCardPack);
        }
    };

    // A reward-image field, shared between copies of the asset.
    class RewardImageRef {
    public:
        std::shared_ptr<RewardImage> data;

        RewardImage* get() const { return data.get(); }
        RewardImage* operator->() const { return data.get(); }
        explicit operator bool() const { return static_cast<bool>(data); }

        Engine::JsonValue ToJsonValue() const;
        bool FromJsonValue(const Engine::JsonValue& json, std::string& error);
    };

    std::string rarityFrameSprite;
    std::string rarityTagSprite;
    std::string carPartCard;
    std::string fuelCard;
    Engine::AssetRef<CarPartList> carPartList;
    std::vector<RewardImageRef> rewardImages;

    // Shows a named picture on the image, enabled only when the name is not empty.
    static void ShowSprite(Engine::Image& image, const std::string& sprite);

    template <class V>
    void Fields(V& v) {
        v("rarityFrameSprite", rarityFrameSprite);
        v("rarityTagSprite", rarityTagSprite);
        v("carPartCard", carPartCard);
        v("fuelCard", fuelCard);
        v("carPartList", carPartList);
        v("rewardImages", rewardImages);
    }
};

}  // namespace Pellucor::Quarnvane
