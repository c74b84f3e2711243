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

// A run of text in one colour and size, for a label's attributed text.
inline QString span(const QString &text, const char *color, int pointSize, bool bold = false) {
    return QStringLiteral("<span style=\"color:%1;font-size:%2px%3\">%4</span>")
        .arg(QLatin1String(color))
        .arg(pointSize)
        .arg(bold ? QStringLiteral(";font-weight:bold") : QString())
        .arg(text.toHtmlEscaped());
}

inline QString onWhite(const QString &spans) {
    return QStringLiteral("<span style=\"background:#ffffff\">%1</span>").arg(spans);
}

} // namespace order_ui
