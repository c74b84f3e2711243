/*
 * Turns item sizes and section metrics into frames for one section: header, lines of items,
 * footer. The vertical overload does all the placing in a single pass, filling a line greedily,
 * then spacing it out, then moving down. The directional overload reuses it for horizontal grids
 * by swapping axes before and after. Neither keeps state, so a caller can stack sections by
 * passing one section's bottom as the next one's start.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

namespace ui {

CollectionViewFlowLayout::Section CollectionViewFlowLayout::layoutSection(qreal top, qreal width,
                                                                          const std::vector<QSizeF> &sizes,
                                                                          const SectionMetrics &m) {
    constexpr qreal kSlack = 0.5; // sizes computed as fractions of the width still fit
    Section sec;
    sec.top = top;
    sec.header = QRectF(0, top, width, m.headerHeight);
    qreal y = top + m.headerHeight;
    const int n = int(sizes.size());
    // An empty section skips its insets as well, so the footer directly follows the header.
    if (n > 0) {
        y += m.inset.top();
        const qreal left = m.inset.left();
        const qreal available = std::max<qreal>(0, width - m.inset.left() - m.inset.right());
        sec.items.resize(sizes.size());
        qreal previousSpacing = m.interitemSpacing;
        int i = 0;
        while (i < n) {
            // Fill the line.
            Line line;
            line.top = y;
            line.first = i;
            qreal used = 0;
            while (i < n) {
                const qreal w = std::min(sizes[i].width(), available);
                const qreal needed = line.count == 0 ? w : used + m.interitemSpacing + w;
                // The first item is always taken, however wide, so each line holds at least one
                // item and the outer loop advances.
                if (line.count > 0 && needed > available + kSlack)
                    break;
                used = needed;
                line.height = std::max(line.height, sizes[i].height());
                ++line.count;
                ++i;
            }
            const bool last = i >= n;
            qreal itemsWidth = 0;
            for (int k = line.first; k < line.first + line.count; ++k)
                itemsWidth += std::min(sizes[k].width(), available);
            // With 350 available, items 100 wide and a minimum of 10, three items need 320 and a
            // fourth would need 430. The full line gets (350 - 300) / 2 = 25, placing items at 0,
            // 125 and 250 from the left inset. A last line of two takes min(25, 150) = 25 and
            // lines up at 0 and 125.
            qreal spacing = m.interitemSpacing;
            if (line.count > 1 && !last)
                spacing = (available - itemsWidth) / (line.count - 1);
            else if (line.count > 1)
                spacing = std::min(previousSpacing, (available - itemsWidth) / (line.count - 1));
            // A line that fitted only through kSlack can compute slightly less than the minimum;
            // it keeps the minimum and runs over by at most the slack.
            spacing = std::max(spacing, m.interitemSpacing);
            previousSpacing = spacing;
            qreal x = left;
            for (int k = line.first; k < line.first + line.count; ++k) {
                const QSizeF s(std::min(sizes[k].width(), available), sizes[k].height());
                // Items shorter than the line are centred in its height.
                sec.items[k] = QRectF(QPointF(x, y + (line.height - s.height()) / 2), s);
                x += s.width() + spacing;
            }
            sec.lines.push_back(line);
            y += line.height + (last ? 0 : m.lineSpacing);
        }
        y += m.inset.bottom();
    }
    sec.footer = QRectF(0, y, width, m.footerHeight);
    sec.bottom = y + m.footerHeight;
    return sec;
}

namespace {

QRectF transposed(const QRectF &r) {
    return QRectF(r.y(), r.x(), r.height(), r.width());
}

} // namespace

CollectionViewFlowLayout::Section CollectionViewFlowLayout::layoutSection(ScrollDirection direction, qreal start,
                                                                          qreal across,
                                                                          const std::vector<QSizeF> &sizes,
                                                                          const SectionMetrics &m) {
    if (direction == ScrollDirection::Vertical)
        return layoutSection(start, across, sizes, m);
    // Sideways is the vertical layout with x and y swapped, in and out.
    std::vector<QSizeF> turned;
    turned.reserve(sizes.size());
    for (const QSizeF &s : sizes)
        turned.push_back(s.transposed());
    SectionMetrics tm = m;
    // QMarginsF takes left, top, right, bottom, so this swaps left with top and right with bottom.
    tm.inset = QMarginsF(m.inset.top(), m.inset.left(), m.inset.bottom(), m.inset.right());
    Section sec = layoutSection(start, across, turned, tm);
    sec.header = transposed(sec.header);
    sec.footer = transposed(sec.footer);
    for (QRectF &item : sec.items)
        item = transposed(item);
    // The top, bottom and lines stay as they are, being plain distances along the scroll
    // direction.
    return sec;
}

} // namespace ui
