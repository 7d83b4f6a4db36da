/*
 * Holds one string table and the index of the selected locale for the whole process, and passes
 * lookups to the database with that index. The table comes from Load or, when nothing is loaded,
 * from the first call of Database(). The selection is an index into the current table, with -1 for
 * none, so it has to be worked out again when the table is replaced.
 */
#include "engine/localization/LocalizationSystem.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"

namespace Engine {

namespace {

struct State {
    std::unique_ptr<StringDatabase> database;
    AsyncOperationPtr initialization;
    int selected = -1;
    LocalizationSystem::SubscriptionId nextId = 1;
    std::vector<std::pair<LocalizationSystem::SubscriptionId, LocalizationSystem::LocaleChanged>> listeners;
};

State& S() {
    static State state;
    return state;
}

int Current() {
    const int selected = S().selected;
    return selected < 0 ? 0 : selected;
}

}  // namespace

void LocalizationSystem::Load(const std::string& folder) {
    // Built before the state is touched, so a StringTableError thrown here leaves the old table
    // and selection in place.
    auto database = std::make_unique<StringDatabase>(ReadStringTable(folder));
    State& s = S();
    // Locale order can differ between tables, so the selection is carried over by code. If "de"
    // was at index 1 and the new table has it at 2, selected becomes 2. Listeners are not called
    // for this.
    std::string selectedCode = s.database && s.selected >= 0 ? s.database->locales()[s.selected].code : "";
    s.database = std::move(database);
    s.selected = selectedCode.empty() ? -1 : s.database->LocaleIndex(selectedCode);
    // An existing operation is reused on a reload, so pointers handed out earlier still refer to
    // the current one.
    if (!s.initialization) s.initialization = std::make_shared<AsyncOperation>();
    s.initialization->Finish();
}

bool LocalizationSystem::IsLoaded() {
    return S().database != nullptr;
}

// Listeners and the id counter survive, so earlier subscription ids still work and are not given
// out again.
void LocalizationSystem::Reset() {
    State& s = S();
    s.database.reset();
    s.initialization.reset();
    s.selected = -1;
}

const StringDatabase& LocalizationSystem::Database() {
    State& s = S();
    if (!s.database) {
        const std::string folder = std::string(DefaultDataDir()) + "/localization";
        Debug::Log("Loading the string table from " + folder);
        // The initialisation operation is not created on this path: IsLoaded() can be true while
        // InitializationOperation() is still null. References into the database end with the next
        // Load or Reset.
        s.database = std::make_unique<StringDatabase>(ReadStringTable(folder));
    }
    return *s.database;
}

AsyncOperationPtr LocalizationSystem::InitializationOperation() {
    return S().initialization;
}

const std::vector<Locale>& LocalizationSystem::AvailableLocales() {
    return Database().locales();
}

const Locale& LocalizationSystem::FallbackLocale() {
    return Database().locales().front();
}

const Locale* LocalizationSystem::SelectedLocale() {
    const int selected = S().selected;
    return selected < 0 ? nullptr : &Database().locales()[static_cast<std::size_t>(selected)];
}

int LocalizationSystem::SelectedLocaleIndex() {
    return S().selected;
}

bool LocalizationSystem::SetSelectedLocale(std::string_view code) {
    const int index = Database().LocaleIndex(code);
    if (index < 0) return false;
    State& s = S();
    // Going from no selection (-1) to index 0 counts as a change and notifies, although the texts
    // looked up stay the same.
    if (index == s.selected) return true;
    s.selected = index;
    const Locale& locale = Database().locales()[static_cast<std::size_t>(index)];
    // A listener may subscribe or unsubscribe others; each one present at the start is called once.
    std::vector<SubscriptionId> ids;
    ids.reserve(s.listeners.size());
    for (const auto& l : s.listeners) ids.push_back(l.first);
    // Each id is looked up again before its call, so a listener removed by an earlier one is
    // skipped and one added during the round is not called.
    for (SubscriptionId id : ids) {
        for (const auto& l : s.listeners) {
            if (l.first != id) continue;
            // The copy keeps the function alive if it unsubscribes itself or makes the vector
            // reallocate. The break after the call then leaves the loop before its iterators,
            // possibly invalid by now, are used again.
            LocaleChanged listener = l.second;
            listener(locale);
            break;
        }
    }
    return true;
}

LocalizationSystem::SubscriptionId LocalizationSystem::SubscribeLocaleChanged(LocaleChanged listener) {
    State& s = S();
    // Ids start at 1, which lets LocalizedCaption use 0 for "not subscribed".
    const SubscriptionId id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void LocalizationSystem::UnsubscribeLocaleChanged(SubscriptionId id) {
    auto& listeners = S().listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first == id) {
            listeners.erase(it);
            return;
        }
    }
}

std::string LocalizationSystem::SystemLocaleCode() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty decides alone: LC_ALL naming an unknown
        // language gives "" even if LANG names a known one.
        if (!value || !*value) continue;
        // "de_DE.UTF-8", "pt_BR", "sv": the language is what comes before '_', '.' or '@'.
        std::string language(value);
        language = language.substr(0, language.find_first_of("_.@-"));
        for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return Database().LocaleIndex(language) >= 0 ? language : "";
    }
    return "";
}

std::string LocalizedText(std::int64_t keyId) {
    return LocalizationSystem::Database().Get(keyId, Current());
}

std::string LocalizedText(std::int64_t keyId, std::initializer_list<NamedLocArg> args) {
    return LocalizationSystem::Database().Get(keyId, Current(),
                                              std::span<const NamedLocArg>(args.begin(), args.size()));
}

std::string LocalizedTextByKey(std::string_view keyName, int locale) {
    return LocalizationSystem::Database().Get(keyName, locale < 0 ? Current() : locale);
}

}  // namespace Engine
