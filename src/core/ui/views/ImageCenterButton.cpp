/*
 * Lays out a picture and a title as one centred block inside a button and switches the background
 * colour on press and release. Setters that affect size or place store their value and run the
 * layout again at once, as does a resize. The background colours are just stored, and take effect
 * at the next press or release.
 */
#include "core/ui/views/ImageCenterButton.h"

#include "core/ui/kit/PixelFrame.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ImageCenterButton::ImageCenterButton(QWidget *parent) : ui::Button(parent) {
    m_imageView = new ui::ImageView(this);
    m_imageView->setObjectName(QStringLiteral("centerImageView"));
    m_titleLabel = new ui::Label(this);
    m_titleLabel->setObjectName(QStringLiteral("centerTitleLabel"));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    // Its own image view draws the picture; the button must not dim it while pressed.
    setAdjustsWhenHighlighted(false);
    registerPressActions();
}

// Release is handled inside and outside the button; without the second, dragging a finger off it
// would leave the pressed colour on.
void ImageCenterButton::registerPressActions() {
    ui::Button::addAction([this] { pressed(); }, Event::TouchDown);
    ui::Button::addAction([this] { touchUp(); }, Event::TouchUpInside);
    ui::Button::addAction([this] { touchUp(); }, Event::TouchUpOutside);
}

void ImageCenterButton::pressed() {
    setBackgroundColor(m_highlightedColor.isValid() ? m_highlightedColor : QColor::fromRgbF(0.9f, 0.9f, 0.9f));
}

void ImageCenterButton::touchUp() {
    setBackgroundColor(m_normalColor.isValid() ? m_normalColor : QColor(Qt::white));
}

void ImageCenterButton::setImage(const QPixmap &image) {
    m_imageView->setImage(image);
    layoutSubviews();
}

void ImageCenterButton::setTitle(const QString &title) {
    m_titleLabel->setText(title);
    layoutSubviews();
}

void ImageCenterButton::resizeEvent(QResizeEvent *event) {
    ui::Button::resizeEvent(event);
    layoutSubviews();
}

void ImageCenterButton::layoutSubviews() {
    // The default is written back, so padding() returns 8 after a layout even if 0 was set.
    if (m_padding == 0)
        m_padding = kDefaultPadding;
    if (m_imageTextSpace == 0)
        m_imageTextSpace = kDefaultImageTextSpace;
    const qreal w = width();
    const qreal h = height();
    const qreal space = m_imageTextSpace;

    const qreal t = m_titleLabel->text().isEmpty() ? kEmptyTitleHeight
                                                   : m_titleLabel->sizeThatFits(QSizeF(w, QWIDGETSIZE_MAX)).height();
    // For a button of 100 by 120 with a title 20 high and default spacing, the limits are 74 high
    // and 84 wide.
    const qreal maxH = m_imageViewMaxSize.height() > 0 ? m_imageViewMaxSize.height() : h - t - space - 2 * m_padding;
    const qreal maxW = m_imageViewMaxSize.width() > 0 ? m_imageViewMaxSize.width() : w - 2 * m_padding;

    // The picture's own size, scaled down by height first, then by width.
    QSizeF img = m_imageView->image().deviceIndependentSize();
    // A picture of 200 by 100 first becomes 148 by 74, then 84 by 42; smaller pictures are not
    // enlarged. A limit can be negative in a tiny button, so the check for a positive side
    // prevents a division by zero with no picture.
    if (img.height() > maxH && img.height() > 0)
        img = QSizeF(img.width() * maxH / img.height(), maxH);
    if (img.width() > maxW && img.width() > 0)
        img = QSizeF(maxW, img.height() * maxW / img.width());

    // Continuing those numbers, the block is 72 high and the picture's centre lies at 45. The
    // picture spans 24 to 66 and the title 76 to 96, leaving 24 free above and below.
    const QPointF centre(w / 2, h / 2 - (t + img.height() + space) / 2 + img.height() / 2);
    m_imageView->setGeometry(
        pixelFrame(QRectF(centre.x() - img.width() / 2, centre.y() - img.height() / 2, img.width(), img.height())));
    m_imageView->setCornerRadius(m_imageIsRound ? img.width() / 2 : 0);
    m_imageView->setCircle(m_imageIsRound);

    const qreal titleCentreY = centre.y() + img.height() / 2 + space + t / 2;
    m_titleLabel->setGeometry(pixelFrame(QRectF(0, titleCentreY - t / 2, w, t)));

    // The border needs both a width and a valid colour, so its two setters may be called in either
    // order.
    if (m_borderWidth != 0 && m_borderColor.isValid())
        setBorder(m_borderWidth, m_borderColor);
}
