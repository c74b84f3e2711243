#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace ui {

// The grid's flow layout: items left to right in lines, lines top to bottom, each
// section with its header, insets and footer. Scrolling horizontally, the same turned
// over: items top to bottom in columns, columns left to right, headers at the left
// of their section (their width counts). The settings are the defaults the delegate
// may override per section or item.
class CollectionViewFlowLayout {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    QSizeF itemSize = QSizeF(50, 50);
    // Between lines (columns when horizontal), and between items in one line.
    qreal minimumLineSpacing = 10;
    qreal minimumInteritemSpacing = 10;
    QMarginsF sectionInset;
    // Only the length along the scroll direction counts: vertical headers span the
    // width, horizontal ones the height.
    QSizeF headerReferenceSize = QSizeF(0, 0);
    QSizeF footerReferenceSize = QSizeF(0, 0);

    // Lines and sections are measured along the scroll direction: `top` and `bottom`
    // are left and right edges when scrolling horizontally. Frames are plain content
    // coordinates either way.
    struct Line {
        qreal top = 0;
        qreal height = 0;
        int first = 0;
        int count = 0;
    };
    struct Section {
        qreal top = 0;
        qreal bottom = 0;
        QRectF header;
        QRectF footer;
        std::vector<QRectF> items;
        std::vector<Line> lines;
    };
    struct SectionMetrics {
        QMarginsF inset;
        qreal lineSpacing = 10;
        qreal interitemSpacing = 10;
        qreal headerHeight = 0; // length along the scroll direction
        qreal footerHeight = 0;
    };

    // Places one section from `top` in a grid `width` wide. Full lines spread their
    // items over the width; the last line keeps the spacing of the line above, so
    // its items stay in the columns.
    static Section layoutSection(qreal top, qreal width, const std::vector<QSizeF> &itemSizes,
                                 const SectionMetrics &metrics);
    // The same in either direction: `start` along the scroll direction, `across` the
    // grid's extent across it (its width when vertical, its height when horizontal).
    static Section layoutSection(ScrollDirection direction, qreal start, qreal across,
                                 const std::vector<QSizeF> &itemSizes, const SectionMetrics &metrics);
};

} // namespace ui
