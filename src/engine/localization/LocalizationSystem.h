#pragma once
// The string-table localization package: the loaded table, the available locales in the table's
// order, the selected locale with its change notification, and the lookups the game's generated
// accessors make. Main thread only.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/localization/LocArg.h"
#include "engine/localization/StringDatabase.h"

namespace Engine {

using Locale = StringTableLocale;

class LocalizationSystem {
public:
    using SubscriptionId = std::uint64_t;
    using LocaleChanged = std::function<void(const Locale&)>;

    // Reads the table from a folder (see StringTableFile.h) and finishes the initialisation
    // operation; throws StringTableError for a malformed file. The selected locale is kept when
    // the new table has it, else none is selected.
    static void Load(const std::string& folder);
    static bool IsLoaded();
    // Forgets the table, the selection and the initialisation (tests start from here).
    static void Reset();
    // The database; when nothing was loaded yet, the shipped table of the data folder.
    static const StringDatabase& Database();

    // Null until Load (or Initialize) ran; done once the table is in memory.
    static AsyncOperationPtr InitializationOperation();

    static const std::vector<Locale>& AvailableLocales();
    // The fallback locale: the table's first (English).
    static const Locale& FallbackLocale();
    // Null while none is selected.
    static const Locale* SelectedLocale();
    static int SelectedLocaleIndex();
    // Selects the locale with that code and notifies the listeners when it changed; false for a
    // code the table does not have (the selection then stays).
    static bool SetSelectedLocale(std::string_view code);

    static SubscriptionId SubscribeLocaleChanged(LocaleChanged listener);
    static void UnsubscribeLocaleChanged(SubscriptionId id);

    // The language of the process's environment (LC_ALL, LC_MESSAGES, then LANG) as a locale code
    // of the table, or "" when it names none of them.
    static std::string SystemLocaleCode();
};

// The entry's text in the selected locale (the fallback locale when none is selected).
std::string LocalizedText(std::int64_t keyId);
std::string LocalizedText(std::int64_t keyId, std::initializer_list<NamedLocArg> args);
// By key name, in a given locale (-1: the selected one).
std::string LocalizedTextByKey(std::string_view keyName, int locale = -1);

}  // namespace Engine
