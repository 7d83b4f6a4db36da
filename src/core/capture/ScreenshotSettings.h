#pragma once
// The languages and resolutions of store captures (designer data asset). Capture tools read it;
// the game itself reads none of its fields.
#include <string>
#include <vector>

#include "core/capture/Vector2Int.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Utils {

class ScreenshotSettings : public Engine::AssetOf<ScreenshotSettings> {
public:
    struct Language {
        bool enabled = false;
        std::string name;
        std::string code;

        template <class V>
        void Fields(V& v) {
            v("enabled", enabled);
            v("name", name);
            v("code", code);
        }
    };

    struct Resolution {
        bool enabled = false;
        std::string name;
        Vector2Int resolution;

        template <class V>
        void Fields(V& v) {
            v("enabled", enabled);
            v("name", name);
            v("resolution", resolution);
        }
    };

    std::vector<Language> languages;
    std::vector<Resolution> resolutions;

    template <class V>
    void Fields(V& v) {
        v("languages", languages);
        v("resolutions", resolutions);
    }
};

}  // namespace Pellucor::Utils
