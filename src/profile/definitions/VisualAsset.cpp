/*
 * Writes and reads visual assets as JSON tagged with their class name, and maps class names and
 * part types to the subclasses. Fields is a template and cannot be virtual, so Write and Read are
 * the virtual entry points, and each version handles the fields of the class it is defined in.
 * Subclasses without fields of their own inherit the base versions, where the virtual TypeName
 * still supplies the right tag.
 */
#include "profile/definitions/VisualAsset.h"

#include "core/util/TypedJson.h"

namespace Pellucor::Quarnvane {

Engine::JsonValue VisualAsset::Write() const {
    return Utils::WriteWithType(*this, TypeName());
}
Engine::JsonReadResult VisualAsset::Read(const Engine::JsonValue& json) {
    return Engine::Json::Read(json, *this);
}
// Needed although the body matches the base version: here *this is a BodyColorAsset, so its own
// Fields runs and positionTowardsRightEdge is written too.
Engine::JsonValue BodyColorAsset::Write() const {
    return Utils::WriteWithType(*this, TypeName());
}
Engine::JsonReadResult BodyColorAsset::Read(const Engine::JsonValue& json) {
    return Engine::Json::Read(json, *this);
}
Engine::JsonValue GlassColorAsset::Write() const {
    return Utils::WriteWithType(*this, TypeName());
}
Engine::JsonReadResult GlassColorAsset::Read(const Engine::JsonValue& json) {
    return Engine::Json::Read(json, *this);
}

// Names must match exactly, including case, and agree with what each subclass returns from
// TypeName. A new subclass needs a line here before it can be created by name.
std::unique_ptr<VisualAsset> VisualAsset::Create(std::string_view typeName) {
    if (typeName == "VisualAsset") return std::make_unique<VisualAsset>();
    if (typeName == "WheelColorAsset") return std::make_unique<WheelColorAsset>();
    if (typeName == "EngineColorAsset") return std::make_unique<EngineColorAsset>();
    if (typeName == "PaintColorAsset") return std::make_unique<PaintColorAsset>();
    if (typeName == "SponsorColorAsset") return std::make_unique<SponsorColorAsset>();
    if (typeName == "BodyColorAsset") return std::make_unique<BodyColorAsset>();
    if (typeName == "GlassColorAsset") return std::make_unique<GlassColorAsset>();
    return nullptr;
}

Engine::JsonValue VisualAssetRef::ToJsonValue() const {
    return asset ? asset->Write() : Engine::JsonValue();
}

bool VisualAssetRef::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
    // Read into a local first, so a failed read leaves the current asset in place.
    std::unique_ptr<VisualAsset> read;
    if (!Utils::ReadWithType(json, read, error, "visual asset", "VisualAsset")) return false;
    // This points only this reference at the new object; copies made earlier keep sharing the old
    // one.
    asset = std::move(read);
    return true;
}

const char* VisualAssetTypeNameFor(CarPartType type) {
    switch (type) {
        case CarPartType::Body:
            return "BodyColorAsset";
        case CarPartType::Engine:
            return "EngineColorAsset";
        case CarPartType::Wheels:
            return "WheelColorAsset";
        case CarPartType::Glass:
            return "GlassColorAsset";
        case CarPartType::Sponsor:
            return "SponsorColorAsset";
        case CarPartType::Paint:
            return "PaintColorAsset";
    }
    // Reached for a value outside the listed part types; the plain base class then serves.
    return "VisualAsset";
}

}  // namespace Pellucor::Quarnvane
