/*
 * Searches backwards from the end of the text for a mark whose prefix fits, so the first match
 * gives the longest first line.
 */
#include "platform/ui/LineBreaks.h"

#include <QFontMetricsF>

namespace ui {

QString breakAfterPunctuation(const QString &text, const QFont &font, qreal width) {
    const QFontMetricsF metrics(font);
    if (width <= 0 || text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(text) <= width)
        return text;
    static const QString kMarks = QStringLiteral("，。；：！？、");
    // Starts one before the end so that the second line is not empty.
    for (qsizetype i = text.size() - 2; i > 0; --i) {
        if (!kMarks.contains(text.at(i)))
            continue;
        if (metrics.horizontalAdvance(text.left(i + 1)) <= width)
            return text.left(i + 1) + QLatin1Char('\n') + text.mid(i + 1);
    }
    return text;
}

} // namespace ui
