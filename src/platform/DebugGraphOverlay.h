#pragma once
// The debug graph overlay: named graphs of recent values (a label, a value range, a group and a
// colour, optionally scaling to their values) and persistent log lines by key, drawn over the game
// with the developer GUI while drawing is on.
#include <deque>
#include <map>
#include <string>

#include "engine/math/Color.h"

namespace Platform {

class DebugGraphOverlay {
public:
    static constexpr std::size_t kSamples = 240;  // values kept per graph, oldest dropped

    struct Graph {
        std::string label;
        float min = 0.0f;
        float max = 1.0f;
        int group = 0;
        Engine::Color color = Engine::Color::white();
        bool autoScale = false;
        std::deque<float> values;
    };

    static DebugGraphOverlay& Instance();

    // Sets up the graph under the key, keeping values it already has.
    void SetGraph(const std::string& key, std::string label, float min, float max, int group,
                  Engine::Color color, bool autoScale);
    // Adds a value to the graph under the key (one with default settings when there is none).
    void AddValue(const std::string& key, float value);
    void SetPersistentLog(const std::string& key, std::string line);

    const Graph* graph(const std::string& key) const;
    const std::map<std::string, Graph>& graphs() const { return graphs_; }
    const std::map<std::string, std::string>& persistentLogs() const { return logs_; }

    // Drawing on creates the overlay's view (kept across scene loads); off removes it.
    void SetDrawing(bool on);
    bool drawing() const { return drawing_; }
    void Reset();

private:
    std::map<std::string, Graph> graphs_;
    std::map<std::string, std::string> logs_;
    bool drawing_ = false;
};

}  // namespace Platform
