#include "profile/definitions/AvatarId.h"

#include <cctype>
#include <regex>

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// English title case: the first letter of every word upper case, the rest lower case. Words are
// separated by anything that is not a letter or digit (so "_" starts a new word).
std::string ToTitleCase(const std::string& text) {
    std::string out = text;
    bool startOfWord = true;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            c = static_cast<char>(startOfWord ? std::toupper(u) : std::tolower(u));
            startOfWord = false;
        } else {
            startOfWord = !std::isdigit(u);
        }
    }
    return out;
}

}  // namespace

AvatarId AvatarIdExtensions::FromSpriteName(const std::string& spriteName) {
    static const std::regex kNumbered("avatar_[0-9]+");
    if (std::regex_search(spriteName, kNumbered)) {
        const std::string converted = ReplaceAll(spriteName, "avatar_", "Avatar");
        if (auto id = Engine::EnumFromString<AvatarId>(converted)) return *id;
        Log::Error("Missing matching enum for " + spriteName);
        return AvatarId::Invalid;
    }
    const std::string converted = ReplaceAll(ToTitleCase(ReplaceAll(spriteName, "avatar_", "")), "_", "");
    // Only names count here: a bare number is not a picture name.
    auto id = Engine::EnumFromString<AvatarId>(converted);
    if (id && !converted.empty() && !std::isdigit(static_cast<unsigned char>(converted[0])) &&
        converted[0] != '-')
        return *id;
    Log::Error("Missing matching enum for " + spriteName + " / " + converted);
    return AvatarId::Invalid;
}

}  // namespace Pellucor::Quarnvane
