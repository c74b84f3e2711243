#pragma once

#include <QString>

// Text helpers shared by the pages.
class NSStringTL {
public:
    // Mandarin written in Latin letters without tone marks or spaces ("你好" gives
    // "nihao"); letters that are not Chinese stay as they are.
    static QString pinyin(const QString &text);
};
