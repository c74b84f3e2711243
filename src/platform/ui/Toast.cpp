/*
 * Shows a single tip widget over a host and reuses it while it lives. showTip attaches or creates
 * it, resets the fade and arms the close timer; close then fades the opacity down, hides the
 * widget and hands it to deleteSoon. The widget covers the whole host, following its size through
 * an event filter, and paintEvent centres the box inside it.
 */
#include "platform/ui/Toast.h"

#include "platform/ui/Font.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/LineBreaks.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

constexpr qreal kToastPadding = 20;

// The text wraps within the smaller side of the screen less 110 points.
qreal maxTextWidth() {
    // On a 320 by 568 screen this is 320 - 110 = 210 points. Taking the smaller side gives the
    // same width when the two sides are swapped.
    return std::min(Screen::width(), Screen::height()) - 110;
}

} // namespace

// Clears itself when a host takes its child tip down with it, so the next showTip makes a new one.
QPointer<Toast> Toast::s_current;

Toast::Toast(QWidget *host) : View(host) {
    setObjectName(QStringLiteral("toast"));
    setFont(Font::boldSystemFont(15));
    setUserInteractionEnabled(false);
    attach(host);
}

// Also serves the constructor, where the host is already the parent and just the filter, geometry
// and overlay remain to be set. Reparenting hides a widget, which is why showTip calls show()
// afterwards.
void Toast::attach(QWidget *host) {
    if (parentWidget() && parentWidget() != host)
        parentWidget()->removeEventFilter(this);
    if (parentWidget() != host)
        setParent(host);
    host->installEventFilter(this);
    setGeometry(host->rect());
    if (auto *win = qobject_cast<Window *>(host))
        win->addOverlay(this);
}

Toast *Toast::showTip(const QString &text, QWidget *in, qint64 ms) {
    QWidget *host = in ? in : Window::keyWindow();
    if (!host)
        return nullptr;
    Toast *tip = s_current;
    if (tip)
        tip->attach(host);
    else
        tip = s_current = new Toast(host);
    // A tip halfway through its fade is still s_current and is reused, so the fade must stop
    // before the opacity returns to 1.
    tip->m_fade.stop();
    tip->m_closing = false;
    tip->m_opacity = 1;
    tip->m_text = text;
    tip->show();
    tip->raise();
    tip->update();
    // Replaces the earlier tip's close: the new text stays its whole time.
    QPointer<Toast> guard(tip);
    tip->m_closeTimer.after(ms, [guard] {
        if (guard)
            guard->close();
    });
    return tip;
}

Toast *Toast::current() {
    return s_current && !s_current->m_closing ? s_current.data() : nullptr;
}

QString Toast::currentText() {
    Toast *tip = current();
    return tip ? tip->m_text : QString();
}

void Toast::close() {
    if (m_closing)
        return;
    m_closing = true;
    m_closeTimer.cancel();
    QPointer<Toast> self(this);
    m_fade.start(
        kFadeMs,
        [self](qreal t) {
            if (!self)
                return;
            self->m_opacity = 1 - t;
            self->update();
        },
        [self] {
            if (!self)
                return;
            self->hide();
            // Dropped before the deletion, so a showTip in between cannot revive a tip about to
            // go.
            if (s_current == self)
                s_current = nullptr;
            deleteSoon(self);
        });
}

QString Toast::shownText() const {
    return breakAfterPunctuation(m_text, font(), maxTextWidth());
}

// Measures with the same font, width and flags that paintEvent draws with, so both wrap alike. A
// text of 100.3 by 18 gives a box of 141 by 58, placed at (89.5, 255) in a 320 by 568 host. An
// empty text leaves a 40 by 40 box.
QRectF Toast::boxRect() const {
    const QFontMetricsF fm(font());
    const QRectF bounds =
        fm.boundingRect(QRectF(0, 0, maxTextWidth(), 1e6), Qt::TextWordWrap | Qt::AlignCenter, shownText());
    const qreal w = (m_text.isEmpty() ? 0 : std::ceil(bounds.width())) + 2 * kToastPadding;
    const qreal h = (m_text.isEmpty() ? 0 : std::ceil(bounds.height())) + 2 * kToastPadding;
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

QRectF Toast::textRect(const QRectF &box) const {
    return box.adjusted(kToastPadding, kToastPadding, -kToastPadding, -kToastPadding);
}

void Toast::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    const QRectF box = boxRect();
    QPainterPath path;
    path.addRoundedRect(box, 5, 5);
    p.fillPath(path, boxColor());
    p.setPen(QColor(0xf8, 0xf8, 0xf8));
    p.setFont(font());
    p.drawText(textRect(box), Qt::TextWordWrap | Qt::AlignCenter, shownText());
}

bool Toast::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return View::eventFilter(watched, event);
}

} // namespace ui
