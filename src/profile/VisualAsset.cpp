/*
 * Saves visual assets as JSON objects tagged with "$type" and rebuilds the matching class from
 * that tag. VisualAssetRef writes through the asset's own Write; on reading it picks a class with
 * Create, lets the new object read its fields, and only then replaces the asset it holds. The tag
 * strings in Create and VisualAssetTypeNameFor must stay in step.
 */
#include "profile/VisualAsset.h"

namespace Pellucor::Quarnvane {

namespace {

// T is deduced from *this in the calling Write, so Json::Write receives that class and not just
// the base.
template <class T>
Engine::JsonValue WriteWithType(const T& self, const char* typeName) {
    Engine::JsonValue json = Engine::JsonValue::object();
    json["$type"] = typeName;
    // Named: iterating items() of a temporary would read a destroyed value.
    const Engine::JsonValue fields = Engine::Json::Write(self);
    for (auto& [key, value] : fields.items()) json[key] = value;
    return json;
}

}  // namespace

Engine::JsonValue VisualAsset::Write() const {
    return WriteWithType(*this, TypeName());
}
Engine::JsonReadResult VisualAsset::Read(const Engine::JsonValue& json) {
    return Engine::Json::Read(json, *this);
}
Engine::JsonValue BodyColorAsset::Write() const {
    return WriteWithType(*this, TypeName());
}
Engine::JsonReadResult BodyColorAsset::Read(const Engine::JsonValue& json) {
    return Engine::Json::Read(json, *this);
}
Engine::JsonValue GlassColorAsset::Write() const {
    return WriteWithType(*this, TypeName());
}
Engine::JsonReadResult GlassColorAsset::Read(const Engine::JsonValue& json) {
    return Engine::Json::Read(json, *this);
}

// The match is exact and case-sensitive; an unknown name gives null, which FromJsonValue turns
// into an error.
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
    // An empty reference becomes JSON null, which FromJsonValue reads back as an empty reference.
    return asset ? asset->Write() : Engine::JsonValue();
}

bool VisualAssetRef::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
    if (json.is_null()) {
        asset.reset();
        return true;
    }
    if (!json.is_object()) {
        error = "expected an object";
        return false;
    }
    // Data without a tag is read as the base class, so {} gives a plain VisualAsset.
    std::string typeName = "VisualAsset";
    if (auto it = json.find("$type"); it != json.end()) {
        if (!it->is_string()) {
            error = "$type: expected a string";
            return false;
        }
        typeName = it->get<std::string>();
    }
    // Reading goes into a separate object, so an unknown type or a bad field leaves the current
    // asset untouched.
    std::unique_ptr<VisualAsset> fresh = VisualAsset::Create(typeName);
    if (!fresh) {
        error = "$type: unknown visual asset type \"" + typeName + "\"";
        return false;
    }
    if (Engine::JsonReadResult r = fresh->Read(json); !r) {
        error = r.error;
        return false;
    }
    asset = std::move(fresh);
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
    // Reached only for a value that no case names; the result is still a name Create accepts.
    return "VisualAsset";
}

}  // namespace Pellucor::Quarnvane
