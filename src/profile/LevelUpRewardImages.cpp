/*
 * Puts the pictures of level-up reward cards on UI images and converts reward entries to and from
 * JSON. A sprite here is just a name wrapped in a new shared object, and an empty name becomes a
 * null sprite. Saving goes from the reference through the entry's virtual Write, which adds the
 * class name; loading builds a new entry and then hands it to the reference.
 */
#include "profile/LevelUpRewardImages.h"

#include "core/util/TypedJson.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "profile/Colors.h"

namespace Pellucor::Quarnvane {

void LevelUpRewardImages::ShowSprite(Engine::Image& image, const std::string& sprite) {
    if (sprite.empty()) {
        image.sprite.reset();
    } else {
        Engine::Sprite picture;
        picture.name = sprite;
        image.sprite = std::make_shared<const Engine::Sprite>(std::move(picture));
    }
    // Set in both cases, so an image hidden by an earlier empty name reappears when reused.
    image.SetEnabled(!sprite.empty());
}

void LevelUpRewardImages::RewardImage::ApplyBackgroundToImage(Engine::Image& backgroundImage,
                                                              Engine::Image& rarityFrame,
                                                              Engine::Image& rarityTag,
                                                              Rarity rarityOfCard) const {
    // The tint follows the caller's rarity, not the entry's own rarity field; the background keeps
    // its colour.
    const Engine::Color color = RarityExtensions::ToColor(rarityOfCard);
    ShowSprite(backgroundImage, backgroundSprite);
    ShowSprite(rarityFrame, rarityFrameSprite);
    rarityFrame.color = color;
    ShowSprite(rarityTag, rarityTagSprite);
    rarityTag.color = color;
}

void LevelUpRewardImages::RewardImage::ApplyGlowToImage(Engine::Image& image) const {
    Engine::Sprite picture;
    picture.name = glowSprite;
    // Unlike ShowSprite, this leaves the image's enabled state alone.
    image.sprite = glowSprite.empty() ? nullptr : std::make_shared<const Engine::Sprite>(std::move(picture));
}

std::unique_ptr<LevelUpRewardImages::RewardImage> LevelUpRewardImages::RewardImage::Create(
    std::string_view typeName) {
    // Compares the text exactly; a new subclass needs its own line here or its name yields null.
    if (typeName == SpriteImage::ClassName) return std::make_unique<SpriteImage>();
    if (typeName == CardPackImage::ClassName) return std::make_unique<CardPackImage>();
    return nullptr;
}

void LevelUpRewardImages::SpriteImage::ApplyIconToImage(Engine::Image& target) const {
    Engine::Sprite picture;
    picture.name = image;
    target.sprite = image.empty() ? nullptr : std::make_shared<const Engine::Sprite>(std::move(picture));
}

Engine::JsonValue LevelUpRewardImages::SpriteImage::Write() const {
    // Fields is a non-virtual template, so this override supplies the concrete type; otherwise
    // "image" would be left out.
    return Utils::WriteWithType(*this, ClassName);
}

Engine::JsonReadResult LevelUpRewardImages::SpriteImage::Read(const Engine::JsonValue& json) {
    return Engine::Json::Read(json, *this);
}

void LevelUpRewardImages::CardPackImage::ApplyIconToImage(Engine::Image& target) const {
    // Without a pack the target keeps whatever it showed before.
    if (const CardPack* pack = iconCardPack.get()) pack->ApplyToImage(target);
}

Engine::JsonValue LevelUpRewardImages::CardPackImage::Write() const {
    return Utils::WriteWithType(*this, ClassName);
}

Engine::JsonReadResult LevelUpRewardImages::CardPackImage::Read(const Engine::JsonValue& json) {
    return Engine::Json::Read(json, *this);
}

Engine::JsonValue LevelUpRewardImages::RewardImageRef::ToJsonValue() const {
    return data ? data->Write() : Engine::JsonValue();
}

bool LevelUpRewardImages::RewardImageRef::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
    // Reading into a local keeps the current entry when reading fails.
    std::unique_ptr<LevelUpRewardImages::RewardImage> read;
    if (!Utils::ReadWithType(json, read, error, "reward image")) return false;
    // Repoints this reference only; copies sharing the old entry keep it.
    data = std::move(read);
    return true;
}

}  // namespace Pellucor::Quarnvane
