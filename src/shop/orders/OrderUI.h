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

inline QString onWhite(const QString &spans) {
    return QStringLiteral("<span style=\"background:#ffffff\">%1</span>").arg(spans);
}

} // namespace order_ui
