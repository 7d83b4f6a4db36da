#pragma once
// Typed access to the device's preference store (Engine::PlayerPrefs) for dates and yes/no
// values: a date is a text entry holding its tick count in decimal, a yes/no value the integer 1
// or 0. A stored value that cannot be read gives the default, with a warning in the log.
#include <string>

#include "engine/time/DateTime.h"

namespace Pellucor::Utils {

class PrefsUtil {
public:
    // The stored ticks as a date-time without zone; the minimum date-time when the entry is
    // missing, empty, not a number or outside the date-time range.
    static Engine::DateTime GetDateTime(const std::string& key);
    static Engine::DateTime GetDateTime(const std::string& key, Engine::DateTime defaultValue);
    // Stores the ticks of value as decimal text; the zone is not kept. Does not save.
    static void SetDateTime(const std::string& key, Engine::DateTime value);

    // The stored integer is not 0; defaultValue when the key is missing or holds no integer.
    static bool GetBool(const std::string& key, bool defaultValue = false);
    // Stores 1 or 0. Does not save.
    static void SetBool(const std::string& key, bool value);

    // Writes the preference store to the device now.
    static bool Save();
};

}  // namespace Pellucor::Utils
