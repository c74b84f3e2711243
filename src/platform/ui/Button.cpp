/*
 * Keeps the button's titles, colours and pictures in one map per kind, keyed by control state, and
 * paints the values that belong to the state of the moment. Setters store a value and ask for a
 * repaint, some also for a new layout. Painting first settles on one state with lookupState(),
 * then reads title, image and colours for it through forState(), which falls back to the normal
 * value. Size hint, title shrinking and painting share the same measuring helpers, so a change to
 * one of them shows in the others.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ui {

Button::Button(QWidget *parent) : Control(parent) {
    setFont(Font::systemFont(15));
    // The normal colour exists from construction on, so the black fallback in titleColor() is not
    // reached.
    m_titleColors[State::Normal] = QColor(0x33, 0x33, 0x33);
}

Button::Button(const QString &title, QWidget *parent) : Button(parent) {
    setTitle(title);
}

// Looks for the state itself, then for Normal, then takes the fallback. A stored value counts even
// when it is empty: an empty title set for Disabled blanks the disabled button and does not bring
// back the normal title.
template <typename T> T Button::forState(const QMap<State, T> &map, State state, const T &fallback) {
    auto it = map.find(state);
    if (it != map.end())
        return *it;
    return map.value(State::Normal, fallback);
}

void Button::setTitle(const QString &title, State state) {
    m_titles[state] = title;
    // The size hint is measured from the title, so the layout has to hear of the change as well as
    // the painter.
    updateGeometry();
    update();
}

QString Button::title(State state) const {
    return forState(m_titles, state, QString());
}

void Button::setTitleColor(const QColor &color, State state) {
    m_titleColors[state] = color;
    update();
}

QColor Button::titleColor(State state) const {
    return forState(m_titleColors, state, QColor(Qt::black));
}

void Button::setImage(const QIcon &image, State state) {
    m_images[state] = image;
    updateGeometry();
    update();
}

QIcon Button::image(State state) const {
    return forState(m_images, state, QIcon());
}

void Button::setBackgroundImage(const QIcon &image, State state) {
    m_backgroundImages[state] = image;
    update();
}

void Button::setBackgroundColor(const QColor &color, State state) {
    // The normal colour lives in View, not in the map. paintEvent() falls back to it for a state
    // without a colour of its own, and hasOwn() does not see it.
    if (state == State::Normal) {
        View::setBackgroundColor(color);
        return;
    }
    m_backgroundColors[state] = color;
    update();
}

Control::State Button::lookupState() const {
    // Highlighted while selected keeps the selected look unless a highlighted one exists.
    const State s = state();
    // The Selected answer also keeps paintEvent() from dimming, since that tests for Highlighted.
    if (s == State::Highlighted && isSelected() && !hasOwn(State::Highlighted))
        return State::Selected;
    return s;
}

// One value of any kind is enough. A highlighted title colour alone stops the dimming, and a
// selected button then takes its other parts from Normal while pressed, not from Selected.
bool Button::hasOwn(State state) const {
    return m_titles.contains(state) || m_titleColors.contains(state) || m_images.contains(state) ||
           m_backgroundImages.contains(state) || m_backgroundColors.contains(state);
}

QString Button::currentTitle() const {
    return title(lookupState());
}

QColor Button::currentTitleColor() const {
    return titleColor(lookupState());
}

QIcon Button::currentImage() const {
    return image(lookupState());
}

void Button::setImageSize(const QSize &size) {
    m_imageSize = size;
    updateGeometry();
    update();
}

void Button::setImagePlacement(ImagePlacement placement) {
    m_placement = placement;
    update();
}

void Button::setImageTitleSpacing(qreal spacing) {
    m_spacing = spacing;
    update();
}

void Button::setContentEdgeInsets(const QMargins &insets) {
    m_insets = insets;
    update();
}

void Button::setContentHorizontalAlignment(Qt::Alignment alignment) {
    // Vertical flags are dropped. What is neither left nor right is centred when painted.
    m_hAlign = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void Button::setAdjustsWhenHighlighted(bool adjusts) {
    m_adjusts = adjusts;
}

QSize Button::imageSizeFor(const QIcon &icon) const {
    if (icon.isNull())
        return {};
    if (m_imageSize.isValid())
        return m_imageSize;
    const auto sizes = icon.availableSizes();
    // An icon that lists no sizes, as a scalable one may, counts as 24 by 24.
    QSize natural = sizes.isEmpty() ? QSize(24, 24) : sizes.first();
    // Shrinks only, keeping the proportions: a 48 by 48 picture in a room of 30 by 20 becomes 20
    // by 20. Without any room the natural size stays.
    const QSize room = rect().marginsRemoved(m_insets).size();
    if (room.width() > 0 && room.height() > 0 && (natural.width() > room.width() || natural.height() > room.height()))
        natural.scale(room, Qt::KeepAspectRatio);
    return natural;
}

// Measures the title at the full font size, before any shrinking. With a title of 40 by 18, an
// image of 24 by 24, spacing 4 and no insets, the answer is 68 by 24 with the image at the left
// and 40 by 46 with it on top.
QSize Button::sizeHint() const {
    const QFontMetricsF fm(font());
    const QString t = currentTitle();
    const QSize img = imageSizeFor(currentImage());
    const qreal tw = t.isEmpty() ? 0 : fm.horizontalAdvance(t);
    const qreal th = t.isEmpty() ? 0 : fm.height();
    const qreal gap = (!t.isEmpty() && img.isValid()) ? m_spacing : 0;
    qreal w, h;
    if (m_placement == ImagePlacement::Top) {
        w = std::max<qreal>(tw, img.width());
        h = th + gap + img.height();
    } else {
        w = tw + gap + img.width();
        h = std::max<qreal>(th, img.height());
    }
    return QSize(qCeil(w) + m_insets.left() + m_insets.right(), qCeil(h) + m_insets.top() + m_insets.bottom());
}

void Button::sizeToFit() {
    resize(sizeHint());
}

void Button::setAdjustsFontSizeToFitWidth(bool adjusts, qreal minimumScale) {
    m_fitsWidth = adjusts;
    // The lower bound keeps the scaled font size above zero; a scale of 1 means no shrinking.
    m_minimumScale = std::clamp<qreal>(minimumScale, 0.1, 1);
    update();
}

// The width the title may take: the content's, as the drawing gives it.
qreal Button::titleRoom() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(m_insets)).width();
}

QFont Button::titleFont(const QString &t, qreal width) const {
    QFont f = font();
    if (!m_fitsWidth || t.isEmpty() || width <= 0)
        return f;
    const qreal natural = QFontMetricsF(f).horizontalAdvance(t);
    if (natural <= width)
        return f;
    // A font set in pixels reports a point size of -1, so its pixel size is used.
    const qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
    // At size 15 and scale 0.5, a title 200 wide in a width of 120 gets size 9. In a width of 60
    // it would need 4.5, so it stops at 7.5 and the rest is cut when drawn.
    const qreal scaled = std::max(size * m_minimumScale, size * width / natural);
    if (f.pointSizeF() > 0)
        f.setPointSizeF(scaled);
    else
        f.setPixelSize(std::max(1, int(scaled)));
    // Rounding in the metrics may leave it a hair too wide.
    while (QFontMetricsF(f).horizontalAdvance(t) > width && f.pointSizeF() > size * m_minimumScale + 0.25)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    return f;
}

QString Button::shownTitle() const {
    const QString t = currentTitle();
    const qreal width = titleRoom();
    const QFontMetricsF fm(titleFont(t, width));
    // Half a pixel of slack keeps a title that just fits from being cut through rounding.
    // paintEvent() allows the same, so both must change together.
    return fm.elidedText(t, Qt::ElideRight, width + 0.5);
}

void Button::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event);
    const State s = lookupState();
    QPainter p(this);
    paintBackground(p, m_backgroundColors.value(s, backgroundColor()));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawn before the opacity is set, so a dimmed button fades its image and title but not its
    // background.
    const QIcon bg = forState(m_backgroundImages, s, QIcon());
    if (!bg.isNull())
        bg.paint(&p, rect(), Qt::AlignCenter, QIcon::Normal);

    // Without a look of its own for the state, pressed and disabled buttons dim.
    if ((s == State::Highlighted && m_adjusts && !hasOwn(State::Highlighted)) ||
        (s == State::Disabled && !hasOwn(State::Disabled)))
        p.setOpacity(s == State::Highlighted ? 0.5 : 0.4);

    const QRectF content = QRectF(rect()).marginsRemoved(QMarginsF(m_insets));
    const QString t = title(s);
    const QIcon icon = image(s);
    const QSize img = imageSizeFor(icon);
    const QFont font = titleFont(t, titleRoom());
    const QFontMetricsF fm(font);
    const qreal tw = t.isEmpty() ? 0 : std::min(fm.horizontalAdvance(t), content.width());
    const qreal th = t.isEmpty() ? 0 : fm.height();
    const qreal gap = (!t.isEmpty() && img.isValid()) ? m_spacing : 0;

    QRectF imageRect, titleRect;
    if (m_placement == ImagePlacement::Top) {
        const qreal total = img.height() + gap + th;
        const qreal top = content.top() + (content.height() - total) / 2;
        imageRect = QRectF(content.center().x() - img.width() / 2.0, top, img.width(), img.height());
        titleRect = QRectF(content.left(), top + img.height() + gap, content.width(), th);
    } else {
        // Image, gap and title move as one block. With 24, 4 and 72 in a content width of 200 the
        // block is 100 wide: it starts at 50 when centred and at 100 when aligned right.
        const qreal total = img.width() + gap + tw;
        qreal left = content.left() + (content.width() - total) / 2;
        if (m_hAlign & Qt::AlignLeft)
            left = content.left();
        else if (m_hAlign & Qt::AlignRight)
            left = content.right() - total;
        imageRect = QRectF(left, content.center().y() - img.height() / 2.0, img.width(), img.height());
        titleRect = QRectF(left + img.width() + gap, content.top(), tw, content.height());
    }
    // The icon is painted in its normal mode even when disabled; the opacity set above does the
    // dimming, and Qt's own disabled look would come on top of it.
    if (img.isValid())
        icon.paint(&p, imageRect.toAlignedRect(), Qt::AlignCenter, QIcon::Normal);
    if (!t.isEmpty()) {
        p.setFont(font);
        p.setPen(titleColor(s));
        const Qt::Alignment align =
            m_placement == ImagePlacement::Top ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
        p.drawText(titleRect, align | Qt::TextSingleLine, fm.elidedText(t, Qt::ElideRight, titleRect.width() + 0.5));
    }
}

} // namespace ui
