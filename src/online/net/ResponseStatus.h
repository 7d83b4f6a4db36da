#pragma once
// The result codes of the maker's web service, named in every answer's "result".
#include <optional>
#include <string_view>

namespace Pellucor::Net {

enum class ResponseStatus {
    SUCCESS = 0,
    INVALID_CREDENTIALS = 1,
    INVALID_ACCESS_TOKEN = 2,
    DEVICE_NOT_VERIFIED = 3,
    DEVICE_BANNED = 4,
    EXTERNAL_SERVICE_TIMEOUT = 5,
    OLD_VERSION = 6,
    USER_MESSAGE = 7,
    WRONG_PARAMETERS = 8,
    FAILED = 9,
    BELONGS_TO_OTHER_USER = 10,
    WWW_ERROR = 11,
    INVALID_RESPONSE = 12,
};

const char* ResponseStatusName(ResponseStatus status);
// The status of that name, ignoring case.
std::optional<ResponseStatus> ParseResponseStatus(std::string_view name);

}  // namespace Pellucor::Net
