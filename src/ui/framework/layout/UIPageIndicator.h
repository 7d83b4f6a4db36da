#pragma once
// A row of page dots with a marker on the active page, which is also scaled up. The pages are
// built by pageTemplate under the layout group.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI {

class UIPageIndicator : public Engine::Behaviour {
public:
    Engine::RectTransform* layoutGroup = nullptr;  // the layout group's rectangle, holding the pages
    Engine::RectTransform* marker = nullptr;
    std::function<Engine::RectTransform*(Engine::Transform* parent)> pageTemplate;
    float scaleOnSelection = 1.2f;
    Engine::Vector3 markerOffset;
    int currentValue = 0;  // the page shown when enabled

    int activePage() const { return activePage_; }
    const std::vector<Engine::RectTransform*>& pages() const { return pages_; }

    void SetNumPages(int numPages);
    // Ignored for a page number at or past the number of pages.
    void SetActivePage(int pageNumber);
    void OnEnable() override { SetActivePage(currentValue); }

private:
    int activePage_ = -1;
    std::vector<Engine::RectTransform*> pages_;
};

}  // namespace Pellucor::Quarnvane::UI
