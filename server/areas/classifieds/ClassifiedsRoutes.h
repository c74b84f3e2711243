#pragma once

// What the classifieds routes share: cities, picture addresses and the checks of a
// publishing form.
#include "server/Reply.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace server {

class Call;
class RouteTable;

namespace classifieds {

// A city as the lists and rows keep it: trimmed, without a trailing "市", so "西安"
// and "西安市" are one city.
QString cityKey(const QString &name);

// The province of a city of the region tree ("成都市" or "成都" -> "四川省"); empty for
// a city the tree does not hold.
QString provinceOf(const Call &call, const QString &city);

// Picture paths kept joined by "," as full addresses on the image host.
QJsonArray pictureUrls(const Call &call, const QString &joinedPaths);

// The paths on the image host of a form's "picUrls" (addresses joined by ","), in
// their order; a refusal when there are more than `limit` or one is not an http(s)
// address of this image host.
std::variant<QStringList, Reply> picturePaths(const Call &call, const QString &joinedUrls, int limit);

// The checks every publishing form passes: the title, the "price" in yuan, the
// mobile, the identity (0 or 1), the pictures and the city (the form's `cityKey`
// field). Answers the refusal of the first that fails.
struct Form {
    QString title;
    qint64 priceCents = 0;
    QString mobile;
    int identity = 0;
    QString pictures; // paths on the image host joined by ","
    QString city;     // as given
    QString contactName;
};
std::variant<Form, Reply> readForm(const Call &call, const QString &cityField, int pictureLimit);
// The answer to a publishing form whose row was stored under `id` (negative: it was not).
Reply published(qint64 id);

// The text as a column keeps it: the store binds a null text as NULL.
inline QString stored(const QString &text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// The current moment of the store, for the rows' add_time.
QString now();

void addJobRoutes(RouteTable &routes);
void addUsedGoodsRoutes(RouteTable &routes);
void addRentHouseRoutes(RouteTable &routes);

} // namespace classifieds
} // namespace server
