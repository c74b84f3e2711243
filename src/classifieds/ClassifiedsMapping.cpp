/*
 * Collects picture addresses from either JSON shape into one list, keeping their order and any
 * duplicates.
 */
#include "classifieds/ClassifiedsMapping.h"

#include <QJsonArray>

namespace classifieds {

namespace {
void addTrimmed(QStringList &out, const QString &text) {
    const QString address = text.trimmed();
    if (!address.isEmpty())
        out.append(address);
}
} // namespace

QStringList pictureList(const QJsonValue &value) {
    QStringList out;
    if (value.isArray()) {
        for (const QJsonValue &entry : value.toArray()) {
            if (entry.isString())
                addTrimmed(out, entry.toString());
        }
    } else if (value.isString()) {
        // "a, ,b" splits into three pieces and gives "a" and "b"; an empty text gives one blank
        // piece and so an empty list.
        for (const QString &piece : value.toString().split(QLatin1Char(',')))
            addTrimmed(out, piece);
    }
    return out;
}

} // namespace classifieds
