#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace ui {

// A short tip: a text in a dark box over a view that closes by itself. It only informs:
// touches go through it to what lies beneath. There is one tip at a time: a new one
// replaces the text of the one showing and withdraws its pending close, so every tip
// stays its full time.
class Toast : public View {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMs = 1500;
    static constexpr qint64 kFadeMs = 300;
    // The box of every tip, and of every text-only message: black at 0.95.
    static QColor boxColor() { return QColor(0, 0, 0, 242); }

    // In the key window when `in` is null; nothing shows without a view or window.
    static Toast *showTip(const QString &text, QWidget *in = nullptr, qint64 ms = kDefaultMs);
    // The tip on screen and not closing, if any.
    static Toast *current();
    static QString currentText();

    QString text() const { return m_text; }
    // Starts closing now.
    void close();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Toast(QWidget *host);
    void attach(QWidget *host);
    QRectF boxRect() const;
    QRectF textRect(const QRectF &box) const;
    // The text as drawn: a second line starts after a comma where one fits.
    QString shownText() const;

    QString m_text;
    qreal m_opacity = 1;
    bool m_closing = false;
    platform::ScopedTimer m_closeTimer;
    Animation m_fade;
    static QPointer<Toast> s_current;
};

} // namespace ui
