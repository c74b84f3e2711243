#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace ui {

// The grid's flow layout: items left to right in lines, lines top to bottom, each
// section with its header, insets and footer. The settings are the defaults the
// delegate may override per section or item.
class CollectionViewFlowLayout {
public:
    QSizeF itemSize = QSizeF(50, 50);
    qreal minimumLineSpacing = 10;
    qreal minimumInteritemSpacing = 10;
    QMarginsF sectionInset;
    QSizeF headerReferenceSize = QSizeF(0, 0); // only the height counts: headers span the width
    QSizeF footerReferenceSize = QSizeF(0, 0);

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
        qreal headerHeight = 0;
        qreal footerHeight = 0;
    };

    // Places one section from `top` in a grid `width` wide. Full lines spread their
    // items over the width; the last line keeps the spacing of the line above, so
    // its items stay in the columns.
    static Section layoutSection(qreal top, qreal width, const std::vector<QSizeF> &itemSizes,
                                 const SectionMetrics &metrics);
};

} // namespace ui
