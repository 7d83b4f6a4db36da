#pragma once
// The localized texts the foundation needs. The string tables and the selected language come with
// the localization subsystem; until then these are the English texts.
#include <string>

namespace Pellucor::Quarnvane::Localization {

struct LocalizedStrings {
    struct Bootstrap {
        static std::string LOADINGMESSAGE_1() { return "Warming up the engines..."; }
        static std::string LOADINGMESSAGE_2() { return "Loading your garage..."; }
        static std::string LOADINGMESSAGE_3() { return "Calling the pit crew..."; }
        static std::string LOADINGMESSAGE_4() { return "Checking in with the race office..."; }
        static std::string LOADINGMESSAGE_5() { return "Rolling out the track..."; }
    };
};

}  // namespace Pellucor::Quarnvane::Localization
