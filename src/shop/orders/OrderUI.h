#pragma once

#include "core/ui/kit/Makers.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

// What the order pages draw alike.
namespace order_ui {

inline const QString kPayFailed = QStringLiteral("支付失败");

inline ui::Label *label(const QString &text, qreal fontSize, const QColor &color, QWidget *parent,
                        const QRectF &frame) {
    auto *l = Makers::label(text, fontSize, color, parent);
    l->setFrame(frame);
    return l;
}

// A wrapped address never leaves one character alone on its last line: the character
// before it goes down with it.
inline QString withoutLoneLastCharacter(const QString &text, const QFont &font, qreal width) {
    if (text.size() < 3 || text.contains(QLatin1Char('\n')) || width <= 0)
        return text;
    ui::Label probe;
    probe.setFont(font);
    probe.setNumberOfLines(0);
    probe.setText(text);
    const int lines = probe.lineCount(width);
    if (lines < 2)
        return text;
    probe.setText(text.chopped(1));
    if (probe.lineCount(width) == lines)
        return text;
    return text.chopped(2) + QLatin1Char('\n') + text.right(2);
}

inline QString onWhite(const QString &spans) {
    return QStringLiteral("<span style=\"background:#ffffff\">%1</span>").arg(spans);
}

} // namespace order_ui
