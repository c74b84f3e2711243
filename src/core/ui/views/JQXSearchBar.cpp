/*
 * Extends the text field with a magnifier and a background picture, both loaded once in the
 * constructor. Each paint runs the base field's painting first and then draws the stretched
 * background.
 */
#include "core/ui/views/JQXSearchBar.h"

#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/StretchableImageView.h"
#include "platform/ui/ImageView.h"

#include <QPainter>

JQXSearchBar::JQXSearchBar(QWidget *parent) : ui::TextField(parent) {
    setObjectName(QStringLiteral("searchBarTextField"));
    m_background = resourceImage(QStringLiteral("searchbarbackground"));

    const QPixmap magnifier = resourceImage(QStringLiteral("searchbarmagnifier"));
    const QSizeF size = magnifier.deviceIndependentSize();
    auto *left = new ui::ImageView(magnifier);
    left->setObjectName(QStringLiteral("searchMagnifierImageView"));
    left->setContentMode(ui::ImageView::ContentMode::Center);
    // Centred in a view 15 wider than itself, the magnifier keeps about 7 points free on either
    // side.
    left->resize(qRound(size.width()) + 15, qRound(size.height()));
    setLeftView(left, ViewMode::Always);
    setClearButtonMode(ViewMode::Always);
}

void JQXSearchBar::paintEvent(QPaintEvent *event) {
    ui::TextField::paintEvent(event);
    // Opened after the base paint has returned, because Qt allows one active painter on a widget
    // at a time.
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    StretchableImageView::draw(p, rect(), m_background);
}
