#pragma once

#include <QLatin1String>
#include <QString>

// Pieces of a label's attributed text.
namespace rich_text {

// A run of text in one colour and size; the text is escaped, so outside words stay words.
inline QString span(const QString &text, const char *color, qreal size, bool bold = false) {
    return QStringLiteral("<span style=\"color:%1;font-size:%2px%3\">%4</span>")
        .arg(QLatin1String(color))
        .arg(size)
        .arg(bold ? QStringLiteral(";font-weight:bold") : QString())
        .arg(text.toHtmlEscaped());
}

} // namespace rich_text
