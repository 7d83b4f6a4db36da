/*
 * Keeps named graphs and log lines for debugging and, when drawing is on, shows them in a column
 * down the left of the screen. Callers feed the single overlay by key at any time, drawing or not.
 * SetDrawing creates or destroys the object whose view reads the overlay in OnGUI, so switching
 * the picture off loses no samples.
 */
#include "platform/DebugGraphOverlay.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"

namespace Platform {
namespace {

constexpr float kGraphWidth = 240.0f;
constexpr float kGraphHeight = 60.0f;

// Draws every graph as a strip of bars under its label, then the log lines.
class DebugGraphView : public Engine::Behaviour {
public:
    static constexpr const char* TypeName = "DebugGraphView";
    void OnGUI() override {
        const DebugGraphOverlay& overlay = DebugGraphOverlay::Instance();
        float y = 10.0f;
        for (const auto& [key, g] : overlay.graphs()) {
            float lo = g.min, hi = g.max;
            if (g.autoScale && !g.values.empty()) {
                const auto [a, b] = std::minmax_element(g.values.begin(), g.values.end());
                lo = *a, hi = *b;
            }
            // Equal bounds would divide by zero; a range of 1 avoids that and draws a flat
            // auto-scaled graph with bars of no height.
            const float range = hi > lo ? hi - lo : 1.0f;
            Engine::Gui::DrawRect({10, y, kGraphWidth, kGraphHeight}, {0, 0, 0, 0.5f});
            const float bar = kGraphWidth / static_cast<float>(DebugGraphOverlay::kSamples);
            // Bars are aligned to the right, so the newest sample ends at x = 250 and a
            // part-filled graph leaves its gap on the left.
            float x = 10.0f + kGraphWidth - bar * static_cast<float>(g.values.size());
            for (float v : g.values) {
                // With lo 20 and hi 60, a value of 50 gives 0.75 and a bar 45 high, drawn from y +
                // 15 down to the base. Values outside fixed bounds are cut to an empty or full
                // bar.
                const float h = std::clamp((v - lo) / range, 0.0f, 1.0f) * kGraphHeight;
                Engine::Gui::DrawRect({x, y + kGraphHeight - h, bar, h}, g.color);
                x += bar;
            }
            const std::string last = g.values.empty() ? "-" : std::to_string(g.values.back());
            Engine::Gui::Label({14, y, kGraphWidth, 20}, g.label + " " + last);
            y += kGraphHeight + 6.0f;
        }
        for (const auto& [key, line] : overlay.persistentLogs()) {
            Engine::Gui::Label({10, y, 400, 20}, line);
            y += 20.0f;
        }
    }
};

Engine::Ref<Engine::GameObject>& ViewObject() {
    static Engine::Ref<Engine::GameObject> view;
    return view;
}

}  // namespace

DebugGraphOverlay& DebugGraphOverlay::Instance() {
    static DebugGraphOverlay overlay;
    return overlay;
}

void DebugGraphOverlay::SetGraph(const std::string& key, std::string label, float min, float max, int group,
                                 Engine::Color color, bool autoScale) {
    // An existing graph keeps its samples; a new key starts without any.
    Graph& g = graphs_[key];
    g.label = std::move(label);
    g.min = min;
    g.max = max;
    g.group = group;
    g.color = color;
    g.autoScale = autoScale;
}

void DebugGraphOverlay::AddValue(const std::string& key, float value) {
    // A value for an unknown key creates its graph, labelled with the key until SetGraph names it.
    Graph& g = graphs_[key];
    if (g.label.empty()) g.label = key;
    g.values.push_back(value);
    while (g.values.size() > kSamples) g.values.pop_front();
}

void DebugGraphOverlay::SetPersistentLog(const std::string& key, std::string line) {
    logs_[key] = std::move(line);
}

const DebugGraphOverlay::Graph* DebugGraphOverlay::graph(const std::string& key) const {
    // find, unlike operator[], adds no entry for an unknown key. The returned pointer is invalid
    // after Reset.
    const auto it = graphs_.find(key);
    return it == graphs_.end() ? nullptr : &it->second;
}

void DebugGraphOverlay::SetDrawing(bool on) {
    drawing_ = on;
    Engine::Ref<Engine::GameObject>& view = ViewObject();
    // Repeated calls with the same value do not add a second view. DontDestroyOnLoad keeps the
    // object across scene changes.
    if (on && !view.get()) {
        Engine::GameObject* object = Engine::GameObject::Create("DebugGraphOverlay");
        Engine::DontDestroyOnLoad(object);
        object->AddComponent<DebugGraphView>();
        view = object;
    } else if (!on && view.get()) {
        Engine::Destroy(view.get());
        view = nullptr;
    }
}

void DebugGraphOverlay::Reset() {
    graphs_.clear();
    logs_.clear();
    if (drawing_) SetDrawing(false);
}

}  // namespace Platform
