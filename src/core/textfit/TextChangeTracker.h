#pragma once
// The "a text changed" notification that followers of a label (such as ResizeToText) listen to.
// Engine texts do not announce their changes, so this engine system looks: at the start of every
// frame each watched text is compared with how it was at the last look (content, font, style,
// alignment, rectangle), and TextChanged is raised once for each one that differs. Listeners get
// the changed text and pick out their own.
//
// Watching is counted: two followers of one label each Watch and Unwatch it. A text that is
// destroyed is forgotten without a notice.
#include <string>
#include <vector>

#include "core/events/MulticastCallback.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace Pellucor::Utils {

class TextChangeTracker final : public Engine::EngineSystem {
public:
    // The current runtime's tracker, made on first use; null without a runtime.
    static TextChangeTracker* Get();
    // The same, but null when the runtime has none yet.
    static TextChangeTracker* Find();

    Quarnvane::MulticastCallback<const Engine::Text*> TextChanged;

    // Starts (or counts one more) watching of `text`, from its present state. Null is ignored.
    void Watch(const Engine::Text* text);
    // Counts one watching off; the text is dropped when none is left.
    void Unwatch(const Engine::Text* text);
    int WatchCount(const Engine::Text* text) const;

    void OnFrameStart() override { Check(); }
    // Compares every watched text with its last look and raises TextChanged for the changed ones.
    void Check();

private:
    // What a text's bounds depend on.
    struct Look {
        std::string text;
        std::string font;
        float fontSize = 0.0f;
        Engine::Text::FontStyle fontStyle = Engine::Text::FontStyle::Normal;
        Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft;
        bool richText = true;
        bool wordWrap = true;
        float lineSpacing = 1.0f;
        Engine::Vector2 rectSize;
        Engine::Vector2 pivot;
        bool operator==(const Look&) const = default;
    };
    struct Watched {
        const Engine::Text* key = nullptr;
        Engine::Ref<const Engine::Text> text;
        int watchers = 0;
        Look last;
    };

    static Look LookOf(const Engine::Text& text);

    std::vector<Watched> watched_;
};

}  // namespace Pellucor::Utils
