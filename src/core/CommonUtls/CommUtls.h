#pragma once

#include <QColor>
#include <QString>

class CommUtls {
public:
    // "#f1f0f6", "f1f0f6", "0xf1f0f6", with surrounding white space, in any case.
    // Anything that is not six digits after one prefix answers white.
    static QColor colorWithHexString(const QString &text);
    // A phone number as shown: the 4th to 7th characters become "*". A shorter text
    // masks what it has from the 4th on; the empty text stays empty.
    static QString maskedPhone(const QString &phone);
    // This build's version as the user sees it ("1.2.0").
    static QString appVersion();
};
