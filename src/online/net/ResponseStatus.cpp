#include "online/net/ResponseStatus.h"

#include <cctype>

namespace Pellucor::Net {

namespace {
constexpr const char* kNames[] = {"SUCCESS",
                                  "INVALID_CREDENTIALS",
                                  "INVALID_ACCESS_TOKEN",
                                  "DEVICE_NOT_VERIFIED",
                                  "DEVICE_BANNED",
                                  "EXTERNAL_SERVICE_TIMEOUT",
                                  "OLD_VERSION",
                                  "USER_MESSAGE",
                                  "WRONG_PARAMETERS",
                                  "FAILED",
                                  "BELONGS_TO_OTHER_USER",
                                  "WWW_ERROR",
                                  "INVALID_RESPONSE"};
}

const char* ResponseStatusName(ResponseStatus status) {
    const auto index = static_cast<std::size_t>(status);
    return index < std::size(kNames) ? kNames[index] : "FAILED";
}

std::optional<ResponseStatus> ParseResponseStatus(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        std::string_view candidate = kNames[i];
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (std::size_t c = 0; same && c < name.size(); ++c)
            same = std::toupper(static_cast<unsigned char>(name[c])) == candidate[c];
        if (same) return static_cast<ResponseStatus>(i);
    }
    return std::nullopt;
}

}  // namespace Pellucor::Net
