/*
 * Rebuilds a row of pages from a factory and moves the marker and the enlarged scale to the chosen
 * one. SetNumPages has to come first, as SetActivePage accepts only indexes into the built list,
 * and a rebuild leaves no page active until the next selection.
 */
#include "ui/framework/layout/UIPageIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Pellucor::Quarnvane::UI {

void UIPageIndicator::SetNumPages(int numPages) {
    for (Engine::RectTransform* page : pages_)
        if (page) Engine::Destroy(page->gameObject());
    pages_.clear();
    activePage_ = -1;
    if (!pageTemplate || !layoutGroup) return;
    for (int i = 0; i < numPages; ++i) {
        Engine::RectTransform* page = pageTemplate(layoutGroup);
        // Null results are left out, so the list can be shorter than numPages.
        if (!page) continue;
        page->gameObject()->SetActive(true);
        pages_.push_back(page);
    }
}

void UIPageIndicator::SetActivePage(int pageNumber) {
    if (pageNumber < 0 || pageNumber >= static_cast<int>(pages_.size())) return;
    // The old page is reset before the new one is scaled, so selecting the active page again
    // leaves it enlarged.
    if (activePage_ >= 0 && activePage_ < static_cast<int>(pages_.size()) && pages_[activePage_])
        pages_[activePage_]->SetLocalScale({1, 1, 1});
    activePage_ = pageNumber;
    Engine::RectTransform* page = pages_[pageNumber];
    // The layout group places the pages; lay it out now so the position is current.
    Engine::Canvas::ForceUpdateCanvases();
    if (marker) {
        const Engine::Vector3 p = page->localPosition();
        marker->SetAnchoredPosition({p.x + markerOffset.x, p.y + markerOffset.y});
    }
    page->SetLocalScale({scaleOnSelection, scaleOnSelection, scaleOnSelection});
}

}  // namespace Pellucor::Quarnvane::UI
