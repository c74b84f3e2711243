/*
 * Shows pictures in a fixed pool of image views that is created once and reused for each new set
 * of addresses. setUrls() decides how many views are in use and starts their loads; layoutAt()
 * then places and shows them, so it has to run after each setUrls().
 */
#include "community/JQXPictureGrid.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/ImageView.h"

#include <cmath>

JQXPictureGrid::JQXPictureGrid(const QString &pictureName, QWidget *parent) : ui::View(parent) {
    for (int i = 0; i < kMaxPictures; ++i) {
        auto *picture = new ui::ImageView(this);
        picture->setObjectName(pictureName);
        picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
        // m_tap is looked up at the tap, not here, so setTapAction() may come later or replace the
        // action.
        picture->setTapAction([this, i] {
            if (m_tap)
                m_tap(i);
        });
        picture->hide();
        m_pictures << picture;
    }
}

void JQXPictureGrid::setUrls(const QStringList &urls) {
    m_count = qMin(int(urls.size()), kMaxPictures);
    const QPixmap placeholder = resourceImage(QStringLiteral("CreatTribe-3"));
    for (int i = 0; i < kMaxPictures; ++i) {
        if (i < m_count)
            m_pictures[i]->setImageUrl(urls.at(i), placeholder);
        else
            m_pictures[i]->cancelImageLoad();
    }
}

// Adding 2 before the division rounds up: 3 pictures give 5 / 3 = 1 row, 4 give 2 and 10 give 4.
int JQXPictureGrid::rows(int pictures) {
    return (qBound(0, pictures, kMaxPictures) + 2) / 3;
}

qreal JQXPictureGrid::layoutAt(qreal y) {
    for (auto *picture : m_pictures)
        picture->hide();
    if (m_count == 0) {
        hide();
        return 0;
    }
    const qreal gap = Design::s(10);
    // The 40 is four gaps of 10: one at each edge and two between the columns. With a width of 340
    // and a scale of 1, side is 100 and picture 4 (column 1, row 1) sits at x 120, y 110.
    const qreal side = (ui::Screen::width() - Design::s(40)) / 3;
    for (int i = 0; i < m_count; ++i) {
        m_pictures[i]->setFrame(QRectF(gap + (i % 3) * (side + gap), (i / 3) * (side + gap), side, side));
        m_pictures[i]->show();
    }
    // Whole points, so what follows meets the grid without a seam.
    const qreal h = std::round(rows(m_count) * (side + gap));
    setFrame(QRectF(0, y, ui::Screen::width(), h));
    show();
    return h;
}
