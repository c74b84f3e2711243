/*
 * Places a picture, a gap and a title in one column and stretches a single button over the column
 * to take the taps. The constructor creates and styles the children; they get content and frames
 * in setImageAndTitle, which centres them in the view's current width, so the width has to be set
 * before that call.
 */
#include "account/JQXShareView.h"

#include "core/CommonUtls/NSStringValidation.h"
#include "core/ui/kit/Design.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <QIcon>

#include <cmath>

JQXShareView::JQXShareView(QWidget *parent) : ui::View(parent) {
    // The click button goes first so it lies underneath and takes the taps that pass
    // through the picture and the title.
    m_cilckButton = new ui::Button(this);
    m_cilckButton->setObjectName(QStringLiteral("partnerClickButton"));

    m_iconButton = new ui::Button(this);
    // If the picture's button took touches, a tap on the picture would end there and not reach the
    // button underneath.
    m_iconButton->setUserInteractionEnabled(false);
    m_iconButton->setAdjustsWhenHighlighted(false);

    m_titleLabel = new ui::Label(this);
    m_titleLabel->setTextColor(Design::hex("#9b9b9b"));
    m_titleLabel->setFont(ui::Font::systemFont(14));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
}

int JQXShareView::titleGap() {
    // Rounded up to whole points: a width of 320 gives 6, and 375 gives 7.03, hence 8.
    return int(std::ceil(ui::Screen::width() * 6.0 / 320.0));
}

void JQXShareView::setImageAndTitle(const QPixmap &image, const QString &title) {
    m_iconButton->setImage(QIcon(image));
    m_titleLabel->setText(title);

    const QSizeF imageSize = image.size();
    const int gap = titleGap();
    const QSizeF titleSize = NSStringValidation::contentSizeWithText(title, m_titleLabel->font(), imageSize).toSize();
    const qreal width = this->width();

    m_iconButton->setFrame(QRectF((width - imageSize.width()) / 2, 0, imageSize.width(), imageSize.height()));
    m_iconButton->setImageSize(image.size());
    const QRectF titleFrame((width - titleSize.width()) / 2, imageSize.height() + gap, titleSize.width(),
                            titleSize.height());
    m_titleLabel->setFrame(titleFrame);
    m_cilckButton->setFrame(
        QRectF(titleFrame.x(), 0, titleSize.width(), titleSize.height() + imageSize.height() + gap));

    // Rounding up keeps a title that ends on a fraction of a point inside the view.
    resize(this->width(), int(std::ceil(titleFrame.bottom())));
}
