/*
 * Arranges children in equal cells by first reporting the group's size needs and then placing each
 * child by its index. The two CalculateLayoutInput methods turn a column or row count into a width
 * or height, and SetCells derives the grid again from the current rectangle. With the Flexible
 * constraint the height depends on the width the rectangle already has, so the horizontal pass has
 * to be applied before the vertical size is calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Rounds up so that a partly filled line still counts: 7 children in lines of 3 give (7 + 2) / 3 =
// 3 lines.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(children_.size());
    int minCols = 1, prefCols = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minCols = prefCols = count();
    } else if (constraint == Constraint::FixedRowCount) {
        minCols = prefCols = std::max(1, CeilDiv(n, count()));
    } else {
        // A flexible grid can shrink to one column but prefers a nearly square shape: 10 children
        // give a root of 3.16, so 4 columns.
        prefCols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    }
    const float pad = static_cast<float>(padding.horizontal());
    auto width = [&](int cols) {
        // Each column brings a gap and the last gap is taken off again: 3 columns of 100 with
        // spacing 10 make 330 - 10 = 320 plus padding.
        return pad + (cellSize.x + spacing.x) * static_cast<float>(cols) - spacing.x;
    };
    SetLayoutInputForAxis(width(minCols), width(prefCols), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    const int n = static_cast<int>(children_.size());
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, count());
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count();
    } else {
        const float width = rectTransform() ? rectTransform()->rect().width : 0.0f;
        // One spacing is added because the last column needs no gap after it, and 0.001 absorbs
        // float error: width 320 with cells of 100 and gaps of 10 gives 330.001 / 110, so 3
        // columns.
        const int cols = std::max(
            1, static_cast<int>(
                   std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                              (cellSize.x + spacing.x))));
        rows = CeilDiv(n, cols);
    }
    const float h = static_cast<float>(padding.vertical()) +
                    (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetLayoutInputForAxis(h, h, -1.0f, 1);
}

void GridLayoutGroup::SetCells(int axis) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const int n = static_cast<int>(children_.size());
    if (n == 0) return;
    const Rect r = rt->rect();

    // How many cells fit along each axis.
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count();
        cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count();
        cellsX = CeilDiv(n, cellsY);
    } else {
        auto fit = [](float space, float cell, float gap) {
            // A cell and gap that sum to zero or less cannot be divided by, so one cell is used.
            return cell + gap <= 0.0f
                       ? 1
                       : std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(r.width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        cellsY = fit(r.height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }

    const bool rowsFirst = startAxis == StartAxis::Horizontal;
    // Capping at n keeps the used block as small as its content, so alignment works on real cells:
    // room for 5 columns with 3 children gives a line of 3. Only the count along the start axis
    // matters here; further lines are added as needed, even beyond the rectangle.
    const int perLine = rowsFirst ? std::min(cellsX, n) : std::min(cellsY, n);
    const int lines = CeilDiv(n, perLine);
    const int usedX = rowsFirst ? perLine : lines;
    const int usedY = rowsFirst ? lines : perLine;
    const float requiredX =
        static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x;
    const float requiredY =
        static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y;
    const float startX = GetStartOffset(0, requiredX);
    const float startY = GetStartOffset(1, requiredY);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int x = rowsFirst ? i % perLine : i / perLine;
        int y = rowsFirst ? i / perLine : i % perLine;
        // Mirrors the column inside the used block, so with 3 columns index 0 lands in column 2
        // and the gap of an unfinished row falls on the left.
        if (fromRight) x = usedX - 1 - x;
        if (fromBottom) y = usedY - 1 - y;
        if (axis == 0)
            SetChildAlongAxis(children_[static_cast<size_t>(i)], 0,
                              startX + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        else
            SetChildAlongAxis(children_[static_cast<size_t>(i)], 1,
                              startY + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace Engine
