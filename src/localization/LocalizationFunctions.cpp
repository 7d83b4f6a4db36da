/*
 * Enum values go in and localized text, table ids or a filled caption come out, while numbers are
 * formatted for the selected locale. Text comes from LocalizedStrings and ids from
 * LocalizationIds, each picked by a switch or a short chain of ifs. Nothing is cached here: each
 * call asks for its string or locale again. The functions differ in what they do with a value that
 * has no case: some return the enum's own name, some an empty string, ZoneId a fixed id, and
 * GetCarAttributeId throws.
 */
#include "localization/LocalizationFunctions.h"

#include <optional>
#include <stdexcept>

#include "engine/localization/NumberFormat.h"
#include "localization/LocalizationIds.h"
#include "localization/LocalizedStrings.h"

namespace Pellucor::Quarnvane::Localization {

namespace {

using Ids = LocalizationIds;
using S = LocalizedStrings;

// The number formatter's locale: the selected one, else the process's default.
std::string NumberLocale() {
    // The pointer is null while no locale is selected, so it is tested before the code is read.
    // The code is returned as a string of its own, and no pointer to the locale is kept.
    const Engine::Locale* locale = Engine::LocalizationSystem::SelectedLocale();
    return locale ? locale->code : std::string();
}

// The six attributes by CarAttributeType; GarageMenuAttributeType maps onto them by meaning.
std::optional<CarAttributeType> Attribute(GarageMenuAttributeType a) {
    // The cases pair names instead of casting, so the two enums need not share order or values.
    // Speed is the pair whose names differ: it becomes TopSpeed.
    switch (a) {
        case GarageMenuAttributeType::Speed:
            return CarAttributeType::TopSpeed;
        case GarageMenuAttributeType::Traction:
            return CarAttributeType::Traction;
        case GarageMenuAttributeType::Acceleration:
            return CarAttributeType::Acceleration;
        case GarageMenuAttributeType::Recovery:
            return CarAttributeType::Recovery;
        case GarageMenuAttributeType::Handling:
            return CarAttributeType::Handling;
        case GarageMenuAttributeType::Suspension:
            return CarAttributeType::Suspension;
    }
    // Reached only by a value outside the named cases, such as a number cast to the enum; both
    // callers turn it into an empty string.
    return std::nullopt;
}

}  // namespace

// Gives finished text, which LocalizeOfferCategory also puts into its zone titles; ZoneId gives
// the table id for the same zones. A new zone needs a case in both, and in
// GetFoundInZoneTranslated.
std::string LocalizationFunctions::ZoneName(Zone zone) {
    switch (zone) {
        case Zone::NewZealand:
            return S::Zones::NEW_ZEALAND();
        case Zone::Japan:
            return S::Zones::JAPAN();
        case Zone::Spain:
            return S::Zones::SPAIN();
        case Zone::France:
            return S::Zones::FRANCE();
        case Zone::Australia:
            return S::Zones::AUSTRALIA();
        case Zone::Argentina:
            return S::Zones::ARGENTINA();
        case Zone::Sweden:
            return S::Zones::SWEDEN();
        case Zone::USA:
            return S::Zones::USA();
    }
    // A zone without a case still shows something readable, its untranslated enum name.
    return Engine::EnumToString(zone);
}

// Each zone has a whole sentence of its own in the table instead of ZoneName set into a pattern,
// so a new zone needs its own entry here.
std::string LocalizationFunctions::GetFoundInZoneTranslated(Zone zone) {
    switch (zone) {
        case Zone::NewZealand:
            return S::GarageMenu::FOUND_IN_NEW_ZEALAND_OR_LATER();
        case Zone::Japan:
            return S::GarageMenu::FOUND_IN_JAPAN_OR_LATER();
        case Zone::Spain:
            return S::GarageMenu::FOUND_IN_SPAIN_OR_LATER();
        case Zone::France:
            return S::GarageMenu::FOUND_IN_FRANCE_OR_LATER();
        case Zone::Australia:
            return S::GarageMenu::FOUND_IN_AUSTRALIA_OR_LATER();
        case Zone::Argentina:
            return S::GarageMenu::FOUND_IN_ARGENTINA_OR_LATER();
        case Zone::Sweden:
            return S::GarageMenu::FOUND_IN_SWEDEN_OR_LATER();
        case Zone::USA:
            return S::GarageMenu::FOUND_IN_USA_OR_LATER();
    }
    // This fallback is English in every language, as it is put together from literals and the
    // enum's name.
    return "Found in " + Engine::EnumToString(zone) + " or later";
}

std::int64_t LocalizationFunctions::ZoneId(Zone zone) {
    switch (zone) {
        case Zone::NewZealand:
            return Ids::Zones::NEW_ZEALAND;
        case Zone::Japan:
            return Ids::Zones::JAPAN;
        case Zone::Spain:
            return Ids::Zones::SPAIN;
        case Zone::France:
            return Ids::Zones::FRANCE;
        case Zone::Australia:
            return Ids::Zones::AUSTRALIA;
        case Zone::Argentina:
            return Ids::Zones::ARGENTINA;
        case Zone::Sweden:
            return Ids::Zones::SWEDEN;
        case Zone::USA:
            // USA leaves the switch to share the return below, so a value without a case gets the
            // USA id too. The caller cannot tell the two apart.
            break;
    }
    return Ids::Zones::USA;
}

std::string LocalizationFunctions::CarPartTypeName(CarPartType partType) {
    switch (partType) {
        case CarPartType::Body:
            return S::GarageMenu::CATEGORY_BODY();
        case CarPartType::Engine:
            return S::GarageMenu::CATEGORY_ENGINE();
        case CarPartType::Wheels:
            return S::GarageMenu::CATEGORY_WHEELS();
        case CarPartType::Glass:
            return S::GarageMenu::CATEGORY_GLASS();
        case CarPartType::Sponsor:
            return S::GarageMenu::CATEGORY_SPONSOR();
        case CarPartType::Paint:
            return S::GarageMenu::CATEGORY_PAINT();
    }
    // The switch has no default, which lets a compiler warn when a new part type lacks a case;
    // until it has one, its enum name is shown.
    return Engine::EnumToString(partType);
}

// The rarity texts belong to the BigCarPartCard group of strings, so changing them there changes
// them for every caller of this function.
std::string LocalizationFunctions::RarityName(Rarity rarity) {
    switch (rarity) {
        case Rarity::Common:
            return S::BigCarPartCard::RARITY_COMMON();
        case Rarity::Rare:
            return S::BigCarPartCard::RARITY_RARE();
        case Rarity::Epic:
            return S::BigCarPartCard::RARITY_EPIC();
        case Rarity::Legendary:
            return S::BigCarPartCard::RARITY_LEGENDARY();
    }
    return Engine::EnumToString(rarity);
}

std::string LocalizationFunctions::GetCarAttributeName(CarAttributeType attribute) {
    switch (attribute) {
        case CarAttributeType::TopSpeed:
            return S::CarAttribute::TOPSPEED();
        case CarAttributeType::Acceleration:
            return S::CarAttribute::ACCELERATION();
        case CarAttributeType::Traction:
            return S::CarAttribute::TRACTION();
        case CarAttributeType::Suspension:
            return S::CarAttribute::SUSPENSION();
        case CarAttributeType::Recovery:
            return S::CarAttribute::RECOVERY();
        case CarAttributeType::Handling:
            return S::CarAttribute::HANDLING();
    }
    // Unlike the zone and rarity names, an unknown attribute gives an empty string, not the enum's
    // name.
    return {};
}

std::string LocalizationFunctions::GetCarAttributeDescription(CarAttributeType attribute) {
    switch (attribute) {
        case CarAttributeType::TopSpeed:
            return S::CarAttribute::TOPSPEED_DESCRIPTION();
        case CarAttributeType::Acceleration:
            return S::CarAttribute::ACCELERATION_DESCRIPTION();
        case CarAttributeType::Traction:
            return S::CarAttribute::TRACTION_DESCRIPTION();
        case CarAttributeType::Suspension:
            return S::CarAttribute::SUSPENSION_DESCRIPTION();
        case CarAttributeType::Recovery:
            return S::CarAttribute::RECOVERY_DESCRIPTION();
        case CarAttributeType::Handling:
            return S::CarAttribute::HANDLING_DESCRIPTION();
    }
    return {};
}

// The garage menu's enum is first mapped to CarAttributeType, and that type selects the other
// overload, so this is no recursion. For example Speed becomes TopSpeed, which returns
// CarAttribute::TOPSPEED().
std::string LocalizationFunctions::GetCarAttributeName(GarageMenuAttributeType attribute) {
    const auto a = Attribute(attribute);
    return a ? GetCarAttributeName(*a) : std::string();
}

std::string LocalizationFunctions::GetCarAttributeDescription(GarageMenuAttributeType attribute) {
    const auto a = Attribute(attribute);
    return a ? GetCarAttributeDescription(*a) : std::string();
}

// Returns a reference to the table entry instead of text, for callers that resolve the string
// themselves.
TableEntryReference LocalizationFunctions::GetCarAttributeId(CarAttributeType attribute) {
    switch (attribute) {
        case CarAttributeType::TopSpeed:
            return {Ids::CarAttribute::TOPSPEED};
        case CarAttributeType::Acceleration:
            return {Ids::CarAttribute::ACCELERATION};
        case CarAttributeType::Traction:
            return {Ids::CarAttribute::TRACTION};
        case CarAttributeType::Suspension:
            return {Ids::CarAttribute::SUSPENSION};
        case CarAttributeType::Recovery:
            return {Ids::CarAttribute::RECOVERY};
        case CarAttributeType::Handling:
            return {Ids::CarAttribute::HANDLING};
    }
    // The name and description functions answer an unknown attribute with an empty string; here
    // the caller gets an exception and has to pass a listed value.
    throw std::out_of_range("No car attribute entry for the value " + Engine::EnumToString(attribute));
}

std::string LocalizationFunctions::ControlTypeName(PlayerProfileRecords::ControlType controlType) {
    using ControlType = PlayerProfileRecords::ControlType;
    // The strings are not named after the enum: VirtualJoystick shows the SWIPESTEERING text. With
    // ifs in place of a switch, a new control type brings no compiler warning and shows its enum
    // name.
    if (controlType == ControlType::ButtonSteering) return S::Settings::BUTTONCONTROLS();
    if (controlType == ControlType::VirtualJoystick) return S::Settings::SWIPESTEERING();
    return Engine::EnumToString(controlType);
}

std::string LocalizationFunctions::GraphicsQuality(PlayerProfileRecords::GraphicQuality quality) {
    using GraphicQuality = PlayerProfileRecords::GraphicQuality;
    // Only LOW and NORMAL have a translation here; any other quality is shown by its enum name.
    if (quality == GraphicQuality::LOW) return S::GraphicQuality::LOW();
    if (quality == GraphicQuality::NORMAL) return S::GraphicQuality::NORMAL();
    return Engine::EnumToString(quality);
}

// The switch only chooses: it sets either a fixed entry or a zone, and the caption is touched
// after it. JapanOffer, for example, sets zone to Japan; the entry then becomes ZoneOffers::TITLE
// with zoneName set to ZoneName(Zone::Japan).
void LocalizationFunctions::LocalizeOfferCategory(Engine::LocalizedCaption& caption, OfferCategory category) {
    // This starting value is also the result for a category without a case, since the default
    // below leaves it as it is.
    std::int64_t entry = Ids::StoreMenu::GET_THAT_GOLD;
    std::optional<Zone> zone;
    switch (category) {
        case OfferCategory::Gems:
            entry = Ids::StoreMenu::GEM_OFFERS;
            break;
        case OfferCategory::Fuel:
            entry = Ids::StoreMenu::FIND_YOUR_FUEL;
            break;
        case OfferCategory::WelcomePackOffer:
            entry = Ids::StoreMenu::WELCOME_PACK;
            break;
        case OfferCategory::CardPacks:
            entry = Ids::StoreMenu::PACKS;
            break;
        case OfferCategory::JapanOffer:
            zone = Zone::Japan;
            break;
        case OfferCategory::SpainOffer:
            zone = Zone::Spain;
            break;
        case OfferCategory::FranceOffer:
            zone = Zone::France;
            break;
        case OfferCategory::AustraliaOffer:
            zone = Zone::Australia;
            break;
        case OfferCategory::ArgentinaOffer:
            zone = Zone::Argentina;
            break;
        case OfferCategory::SwedenOffer:
            zone = Zone::Sweden;
            break;
        case OfferCategory::USAOffer:
            zone = Zone::USA;
            break;
        case OfferCategory::TrifoldOffers:
            entry = Ids::StoreMenu::SPECIALOFFER;
            break;
        case OfferCategory::FirstPurchaseGift:
            entry = Ids::StoreMenu::FIRSTPURCHASEGIFT;
            break;
        case OfferCategory::Avatars:
            entry = Ids::StoreMenu::AVATARS;
            break;
        case OfferCategory::DailyDeals:
            // The one fixed entry taken from outside the StoreMenu ids.
            entry = Ids::DailyDeals::DAILYDEALS;
            break;
        default:
            break;
    }
    // The zone offers share one title entry and differ only in the zoneName variable, which has to
    // match the placeholder in that entry. A set zone replaces whatever entry held before.
    if (zone) {
        entry = Ids::ZoneOffers::TITLE;
        caption.SetVariable("zoneName", ZoneName(*zone));
    }
    caption.SetEntry(entry);
    // Comes last, so that the string is rebuilt with both the variable and the new entry in place.
    caption.RefreshString();
}

std::string LocalizationFunctions::FormatNumber(int number) {
    return Engine::NumberFormat::Integer(number, NumberLocale());
}

std::string LocalizationFunctions::FormatNumberWithSign(int number) {
    // The plus is added from 1 upwards: 5 gives "+" and the formatted 5, while 0 stays without a
    // sign. A negative number goes to the formatter unchanged.
    return number >= 1 ? "+" + FormatNumber(number) : FormatNumber(number);
}

std::string LocalizationFunctions::FormatPercentage(int number) {
    // The number is handed over as it is, with no scaling here: 25 goes in as 25, not as 0.25.
    return Engine::NumberFormat::Percent(number, NumberLocale());
}

}  // namespace Pellucor::Quarnvane::Localization
