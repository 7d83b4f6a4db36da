#pragma once
// The local advert and consent stand-ins' own texts, in the languages the game ships, as a vendor
// SDK brings its own translations: each follows the game's selected language, English where none
// is selected or the language is not one of these.
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class OverlayText {
    PrivacyTitle,
    PrivacyBody,
    AcceptAll,
    RejectAll,
    ClosesIn,  // "{0}" stands for the seconds left
    Advert,
    RewardedAdvert,
    LocalTestAdvert,
};

// The text in the selected language ("{0}" replaced by arg where the text has it).
std::string OverlayTextFor(OverlayText id, std::string_view arg = {});
// The same in the language with that code (English for an unknown code).
std::string OverlayTextIn(std::string_view languageCode, OverlayText id, std::string_view arg = {});
// The language codes that have their own texts.
std::vector<std::string> OverlayTextLanguages();

}  // namespace Platform
