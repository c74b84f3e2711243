#pragma once

#include <QString>

// How the reply rows and the gift records write a count.
struct JQXCountText {
    // The leading sign and digits of a count text (after blanks), as a 32-bit number
    // that stops at its limits; 0 when there are none.
    static int intValue(const QString &text);
    // 10000 and more in 万 with one decimal, ".0" dropped (15000: "1.5万", 99999: "10万");
    // below that the number itself.
    static QString shortened(int count);
};
