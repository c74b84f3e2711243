/*
 * Measures wrapped text by handing it to one shared label, so the result follows that label's own
 * line breaking. Both functions set font, line limit and text on every call, so nothing carries
 * over from the last.
 */
#include "core/ui/kit/JQXTextLines.h"

#include "platform/ui/Label.h"

#include <QFontMetricsF>

namespace {
ui::Label &probe(const QString &text, const QFont &font, int lines) {
    static ui::Label *label = new ui::Label; // one measuring label for the program's life
    label->setFont(font);
    label->setNumberOfLines(lines);
    label->setText(text);
    return *label;
}
} // namespace

int JQXTextLines::count(const QString &text, const QFont &font, qreal width) {
    if (text.isEmpty())
        return 0;
    const qreal total = probe(text, font, 0).sizeThatFits(QSizeF(width, 0)).height();
    const qreal line = QFontMetricsF(font).height();
    return line > 0 ? qRound(total / line) : 0;
}

qreal JQXTextLines::height(const QString &text, const QFont &font, qreal width, int lines) {
    if (text.isEmpty())
        return 0;
    return probe(text, font, lines).sizeThatFits(QSizeF(width, 0)).height();
}
