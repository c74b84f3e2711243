#pragma once

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

// What the order pages draw alike.
namespace order_ui {

inline QColor hex(const char *text) {
    return CommUtls::colorWithHexString(QLatin1String(text));
}

inline ui::Label *label(const QString &text, qreal fontSize, const QColor &color, QWidget *parent,
                        const QRectF &frame) {
    auto *l = new ui::Label(text, parent);
    l->setFont(ui::Font::systemFont(fontSize));
    l->setTextColor(color);
    l->setFrame(frame);
    return l;
}

} // namespace order_ui
