/*
 * Detects text changes by polling: Watch stores a snapshot of the text, and Check compares a fresh
 * one every frame, stores it and then notifies. Entries pair a raw address, used for lookup, with
 * a Ref that tells whether the text still exists. Check first drops dead entries, then collects
 * the changed texts, and calls listeners only after its loop over watched_ has ended, so they may
 * alter that list.
 */
#include "core/textfit/TextChangeTracker.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Utils {

TextChangeTracker* TextChangeTracker::Get() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? &runtime->GetSystem<TextChangeTracker>() : nullptr;
}

TextChangeTracker* TextChangeTracker::Find() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? runtime->FindSystem<TextChangeTracker>() : nullptr;
}

void TextChangeTracker::Watch(const Engine::Text* text) {
    if (!text) return;
    for (Watched& w : watched_)
        if (w.key == text && w.text) {
            ++w.watchers;
            return;
        }
    // A dead entry can carry the same address as a new text; it goes before the new one comes.
    std::erase_if(watched_, [text](const Watched& w) { return w.key == text; });
    watched_.push_back({text, Engine::Ref<const Engine::Text>(text), 1, LookOf(*text)});
}

// Matches by address alone, so an entry whose text is already gone can still be released. An
// unknown text is ignored.
void TextChangeTracker::Unwatch(const Engine::Text* text) {
    auto it =
        std::find_if(watched_.begin(), watched_.end(), [text](const Watched& w) { return w.key == text; });
    if (it == watched_.end()) return;
    if (--it->watchers <= 0) watched_.erase(it);
}

int TextChangeTracker::WatchCount(const Engine::Text* text) const {
    for (const Watched& w : watched_)
        if (w.key == text && w.text) return w.watchers;
    return 0;
}

void TextChangeTracker::Check() {
    std::erase_if(watched_, [](const Watched& w) { return !w.text; });
    std::vector<Engine::Ref<const Engine::Text>> changed;
    for (Watched& w : watched_) {
        Look now = LookOf(*w.text);
        if (now == w.last) continue;
        // Stored before listeners run, so a change they make themselves is noticed at the next
        // Check.
        w.last = std::move(now);
        changed.push_back(w.text);
    }
    // Listeners may watch, unwatch or destroy texts; the list above is not touched while they run.
    for (const auto& text : changed)
        if (const Engine::Text* t = text.get()) TextChanged.Invoke(t);
}

TextChangeTracker::Look TextChangeTracker::LookOf(const Engine::Text& text) {
    Look look;
    look.text = text.text();
    look.font = text.font;
    look.fontSize = text.fontSize;
    look.fontStyle = text.fontStyle;
    look.alignment = text.alignment;
    look.richText = text.richText;
    look.wordWrap = text.wordWrap;
    look.lineSpacing = text.lineSpacing;
    // Without a RectTransform the size and pivot keep their defaults and compare equal.
    if (const Engine::RectTransform* rect = text.rectTransform()) {
        const Engine::Rect r = rect->rect();
        look.rectSize = {r.width, r.height};
        look.pivot = rect->pivot();
    }
    return look;
}

}  // namespace Pellucor::Utils
