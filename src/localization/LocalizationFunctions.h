#pragma once
// The game's enums as localized texts (or the key ids of their entries), a store category's
// caption, and integers in the selected locale's number format. Every call reads the selected
// locale afresh; a value outside an enum's table gives its enum name.
#include <cstdint>
#include <string>

#include "engine/localization/LocalizedCaption.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"
#include "enums/GarageMenuAttributeType.h"
#include "profile/records/RecordEnums.h"
#include "store/OfferCategory.h"

namespace Pellucor::Quarnvane::Localization {

// An entry of the string table designated by key id.
struct TableEntryReference {
    std::int64_t keyId = 0;
};

struct LocalizationFunctions {
    static std::string ZoneName(Zone zone);
    // "Found in <zone> or later"; plain English with the enum name for a value outside the zones.
    static std::string GetFoundInZoneTranslated(Zone zone);
    // The zone name's key id; any value outside New Zealand to Sweden gives the USA's.
    static std::int64_t ZoneId(Zone zone);
    static std::string CarPartTypeName(CarPartType partType);
    static std::string RarityName(Rarity rarity);
    // Empty for a value outside the six attributes.
    static std::string GetCarAttributeName(CarAttributeType attribute);
    static std::string GetCarAttributeDescription(CarAttributeType attribute);
    static std::string GetCarAttributeName(GarageMenuAttributeType attribute);
    static std::string GetCarAttributeDescription(GarageMenuAttributeType attribute);
    // Throws std::out_of_range naming the value for one outside the six attributes.
    static TableEntryReference GetCarAttributeId(CarAttributeType attribute);
    static std::string ControlTypeName(PlayerProfileRecords::ControlType controlType);
    static std::string GraphicsQuality(PlayerProfileRecords::GraphicQuality quality);
    // Points the caption at the category's title (zone offers set "zoneName") and renders it.
    static void LocalizeOfferCategory(Engine::LocalizedCaption& caption, OfferCategory category);

    // "N0": grouped, no decimals, the locale's minus.
    static std::string FormatNumber(int number);
    // FormatNumber with "+" in front of values of 1 or more.
    static std::string FormatNumberWithSign(int number);
    // A whole percentage in the locale's percent format: 5 shows 5 with its percent sign.
    static std::string FormatPercentage(int number);
    static std::string ToLocalizedString(int number) { return FormatNumber(number); }
    static std::string ToLocalizedStringWithSign(int number) { return FormatNumberWithSign(number); }
    static std::string ToLocalizedPercentageString(int number) { return FormatPercentage(number); }
};

}  // namespace Pellucor::Quarnvane::Localization
