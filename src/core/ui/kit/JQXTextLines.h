#pragma once

#include <QFont>
#include <QString>

// How many lines a text takes in a label of that font and width, broken exactly as
// the label breaks it, so a row's fold rule and its drawn text agree.
struct JQXTextLines {
    static int count(const QString &text, const QFont &font, qreal width);
    // The height of `lines` lines of that font (all lines for 0).
    static qreal height(const QString &text, const QFont &font, qreal width, int lines);
};
