#pragma once
// Named quality levels ("Low", "Medium", "High" unless set otherwise) and the current one.
#include <string>
#include <vector>

namespace Engine {

class QualitySettings {
public:
    static std::vector<std::string> names();
    // Replaces the levels; the current level is kept when it still exists, else the last is used.
    // An empty list is refused.
    static void SetNames(std::vector<std::string> names);
    static int GetQualityLevel();
    static std::string currentName();
    // Out-of-range indices and unknown names are ignored (false).
    static bool SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static bool SetQualityLevel(const std::string& name);
};

}  // namespace Engine
