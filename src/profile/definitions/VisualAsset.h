#pragma once
// The icon layers of a car part: a base picture, an overlay picture tinted with a colour, and what
// the part's own type adds. Pictures are named by their sprite address.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/serialization/Json.h"
#include "enums/DefinitionEnums.h"

namespace Pellucor::Quarnvane {

class VisualAsset {
public:
    virtual ~VisualAsset() = default;

    Engine::Color iconOverlayColor = Engine::Color(1, 1, 1, 1);
    std::string iconBase;
    std::string overlaySprite;

    // The class name written as "$type" in data.
    virtual const char* TypeName() const { return "VisualAsset"; }
    virtual Engine::JsonValue Write() const;
    virtual Engine::JsonReadResult Read(const Engine::JsonValue& json);

    // A new object of the subclass with that class name; null for an unknown name.
    static std::unique_ptr<VisualAsset> Create(std::string_view typeName);

    template <class V>
    void Fields(V& v) {
        v("iconOverlayColor", iconOverlayColor);
        v("iconBase", iconBase);
        v("overlaySprite", overlaySprite);
    }
};

// Wheels, Engine, Paint and Sponsor add nothing of their own.
class WheelColorAsset : public VisualAsset {
public:
    const char* TypeName() const override { return "WheelColorAsset"; }
};
class EngineColorAsset : public VisualAsset {
public:
    const char* TypeName() const override { return "EngineColorAsset"; }
};
class PaintColorAsset : public VisualAsset {
public:
    const char* TypeName() const override { return "PaintColorAsset"; }
};
class SponsorColorAsset : public VisualAsset {
public:
    const char* TypeName() const override { return "SponsorColorAsset"; }
};

class BodyColorAsset : public VisualAsset {
public:
    bool positionTowardsRightEdge = false;

    const char* TypeName() const override { return "BodyColorAsset"; }
    Engine::JsonValue Write() const override;
    Engine::JsonReadResult Read(const Engine::JsonValue& json) override;

    template <class V>
    void Fields(V& v) {
        VisualAsset::Fields(v);
        v("positionTowardsRightEdge", positionTowardsRightEdge);
    }
};

class GlassColorAsset : public VisualAsset {
public:
    std::string shineSprite;
    // Also the glass tint of the car's material.
    Engine::Color topColor = Engine::Color(1, 1, 1, 1);
    Engine::Color bottomColor = Engine::Color(1, 1, 1, 1);

    const char* TypeName() const override { return "GlassColorAsset"; }
    Engine::JsonValue Write() const override;
    Engine::JsonReadResult Read(const Engine::JsonValue& json) override;

    template <class V>
    void Fields(V& v) {
        VisualAsset::Fields(v);
        v("shineSprite", shineSprite);
        v("topColor", topColor);
        v("bottomColor", bottomColor);
    }
};

// The visual-asset field of a part: shared between a part and its copies, written in data as an
// object whose "$type" names the subclass.
class VisualAssetRef {
public:
    std::shared_ptr<VisualAsset> asset;

    VisualAsset* get() const { return asset.get(); }
    VisualAsset* operator->() const { return asset.get(); }
    explicit operator bool() const { return static_cast<bool>(asset); }

    Engine::JsonValue ToJsonValue() const;
    bool FromJsonValue(const Engine::JsonValue& json, std::string& error);
};

// The subclass name that matches a part type.
const char* VisualAssetTypeNameFor(CarPartType type);

}  // namespace Pellucor::Quarnvane
