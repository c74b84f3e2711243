#pragma once

#include <QColor>
#include <QString>

class CommUtls {
public:
    // "#f1f0f6", "f1f0f6", "0xf1f0f6", with surrounding white space, in any case.
    // Anything that is not six digits after one prefix answers white.
    static QColor colorWithHexString(const QString &text);
};
