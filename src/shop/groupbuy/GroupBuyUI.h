#pragma once

#include "core/ui/kit/Design.h"
#include "core/ui/kit/Makers.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QFontMetricsF>

// The drawing helpers the group-buy views share.
namespace groupbuy_ui {

// The shell's tab of the hometown goods, where a finished group buy leads.
constexpr int kHometasteTab = 2;

inline ui::Label *label(const QString &text, qreal fontSize, const QColor &color, QWidget *parent,
                        const QString &name = QString()) {
    auto *l = Makers::label(text, fontSize, color, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// The width a text needs in the system font of that size.
inline qreal textWidth(const QString &text, qreal fontSize) {
    return QFontMetricsF(ui::Font::systemFont(fontSize)).horizontalAdvance(text) + 2;
}

inline ui::View *rule(const QRectF &frame, const char *color, QWidget *parent) {
    return Makers::rule(frame, Design::hex(color), parent);
}

} // namespace groupbuy_ui
