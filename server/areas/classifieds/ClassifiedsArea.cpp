// Classifieds: jobs, second-hand goods and houses to rent, each kept by city, with
// the publishing of goods and houses by logged-in users.
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Money.h"
#include "server/Routes.h"
#include "server/areas/classifieds/ClassifiedsRoutes.h"
#include "server/areas/media/MediaStore.h"

#include "platform/foundation/Clock.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

namespace server {

namespace classifieds {

namespace {
constexpr int kTitleLimit = 30;
// The closing slash is part of the test: without it a path such as "/imagesold/a.jpg" would pass
// as a picture.
const QString kPictureRoot = QStringLiteral("/images/");
} // namespace

// Brings the spellings of a city to one key: "北京市" and "北京" both give "北京". One closing 市 is
// dropped, and the second trim removes a space that stood before it. The name "市" alone gives an
// empty key, which provinceOf() and readForm() treat as no city.
QString cityKey(const QString &name) {
    QString city = name.trimmed();
    if (city.endsWith(QChar(u'市')))
        city.chop(1);
    return city.trimmed();
}

QString provinceOf(const Call &call, const QString &city) {
    const QString key = cityKey(city);
    if (key.isEmpty())
        return stored(QString());
    // The key has lost its 市 while a region may be named with or without it, so both spellings are
    // matched. Should several regions fit, the lowest id wins, which keeps the answer stable. A
    // city that is not found gives an empty province, not an error.
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT p.name AS province FROM regions c JOIN regions p ON p.id = c.parent_id"
                       " WHERE c.type = 2 AND (c.name = ? OR c.name = ?) ORDER BY c.id LIMIT 1"),
        {key, key + QChar(u'市')});
    return stored(row ? row->value(QStringLiteral("province")).toString() : QString());
}

// The way back from the comma-joined paths readForm() makes. Empty parts are skipped, so a row
// without pictures gives an empty array instead of one blank address.
QJsonArray pictureUrls(const Call &call, const QString &joinedPaths) {
    QJsonArray urls;
    for (const QString &path : joinedPaths.split(QLatin1Char(','), Qt::SkipEmptyParts))
        urls.append(call.imageUrl(path));
    return urls;
}

// Turns the picture addresses a client sends into paths below kPictureRoot, in the order sent. One
// address that does not fit refuses the whole list, so a caller never gets part of it. Stray
// commas do not count towards the limit, but a repeated picture counts each time.
std::variant<QStringList, Reply> picturePaths(const Call &call, const QString &joinedUrls, int limit) {
    const QStringList urls = joinedUrls.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (urls.size() > limit)
        return refusal(QStringLiteral("图片最多%1张").arg(limit));
    const QUrl origin(call.origin());
    QStringList paths;
    for (const QString &text : urls) {
        const QUrl url(text.trimmed(), QUrl::StrictMode);
        const bool onImageHost =
            url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
            url.host() == origin.host() && url.port(80) == origin.port(80) && url.userInfo().isEmpty() &&
            !url.hasQuery() && !url.hasFragment() && url.path().startsWith(kPictureRoot);
        // QUrl::path() has percent signs decoded, so isPlainPath() judges the same text that is
        // kept. "/images/a/b.jpg" becomes "a/b.jpg".
        const QString path = onImageHost ? url.path().mid(kPictureRoot.size()) : QString();
        if (!onImageHost || !media::isPlainPath(path))
            return refusal(QStringLiteral("图片地址不正确"));
        paths.append(path);
    }
    return paths;
}

// Reads the fields goods and houses share; the caller names the city field and the picture limit.
// Checks run in order and the first that fails gives the answer, so a Form comes back only when
// all have passed.
std::variant<Form, Reply> readForm(const Call &call, const QString &cityField, int pictureLimit) {
    Form form;
    form.title = call.text(QStringLiteral("title")).trimmed();
    if (form.title.isEmpty())
        return refusal(QStringLiteral("标题不能为空"));
    // size() counts UTF-16 units, so an emoji outside the basic plane takes two of the 30.
    if (form.title.size() > kTitleLimit)
        return refusal(QStringLiteral("标题不能超过%1个字").arg(kTitleLimit));
    const auto cents = parseYuan(call.text(QStringLiteral("price")).trimmed());
    if (!cents)
        return refusal(QStringLiteral("价格请填写金额，最多两位小数"));
    form.priceCents = *cents;
    form.mobile = call.text(QStringLiteral("mobile")).trimmed();
    // [0-9] admits ASCII digits only, where \d could be widened to other scripts. The number is
    // trimmed beforehand, as $ also matches before a final line break.
    static const QRegularExpression elevenDigits(QStringLiteral("^[0-9]{11}$"));
    if (!elevenDigits.match(form.mobile).hasMatch())
        return refusal(QStringLiteral("请填写11位手机号"));
    const QString identity = call.text(QStringLiteral("identity")).trimmed();
    // Compared as text, so "01" or "+1" is refused and toInt() below cannot fail. The tables'
    // CHECK allows the same two values.
    if (identity != QLatin1String("0") && identity != QLatin1String("1"))
        return refusal(QStringLiteral("请选择身份"));
    form.identity = identity.toInt();
    auto pictures = picturePaths(call, call.text(QStringLiteral("picUrls")), pictureLimit);
    if (const auto *refused = std::get_if<Reply>(&pictures))
        return *refused;
    form.pictures = stored(std::get<QStringList>(pictures).join(QLatin1Char(',')));
    form.city = call.text(cityField).trimmed();
    // The key is tested, not the text, so "市" alone is refused too; the form keeps the name as
    // typed, apart from outer spaces.
    if (cityKey(form.city).isEmpty())
        return refusal(QStringLiteral("请选择城市"));
    form.contactName = stored(call.text(QStringLiteral("contactName")).trimmed());
    return form;
}

// Answers for an insert: a negative id means the store did not take the row.
Reply published(qint64 id) {
    if (id < 0)
        return refusal(QStringLiteral("发布失败，请稍后再试"));
    return success(QJsonObject{{QStringLiteral("id"), id}}, QStringLiteral("发布成功"));
}

// Fixed-width text, largest unit first, so comparing two times as strings orders them as times. It
// reads the platform clock, so a clock put in its place governs these times too.
QString now() {
    return platform::Clock::current().currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace classifieds

// Each index leads with the city and then the id, so one city's rows can be read in id order
// without a sort. A null user_id is allowed, so goods and houses can exist without an account
// behind them.
Area classifiedsArea() {
    return Area{
        "classifieds",
        {
            {"company_jobs",
             "id INTEGER PRIMARY KEY, city TEXT NOT NULL, job_name TEXT NOT NULL, comp_name TEXT NOT NULL,"
             " comp_address TEXT NOT NULL DEFAULT '', job_salary TEXT NOT NULL DEFAULT '',"
             " logo_path TEXT NOT NULL DEFAULT '', contact_email TEXT NOT NULL DEFAULT '',"
             " contact_tel TEXT NOT NULL DEFAULT '', job_desc TEXT NOT NULL DEFAULT '',"
             " comp_desc TEXT NOT NULL DEFAULT '', pic_paths TEXT NOT NULL DEFAULT '',"
             " released_region TEXT NOT NULL DEFAULT '', add_time TEXT NOT NULL"},
            // identity: 1 a private person, 0 a merchant.
            {"used_goods",
             "id INTEGER PRIMARY KEY, user_id INTEGER REFERENCES users (id), city TEXT NOT NULL,"
             " city_name TEXT NOT NULL, area_name TEXT NOT NULL DEFAULT '', title TEXT NOT NULL,"
             " price_cents INTEGER NOT NULL, shop_desc TEXT NOT NULL DEFAULT '',"
             " identity INTEGER NOT NULL CHECK (identity IN (0, 1)), contact_name TEXT NOT NULL DEFAULT '',"
             " mobile TEXT NOT NULL, pic_paths TEXT NOT NULL DEFAULT '', add_time TEXT NOT NULL"},
            // identity: 1 a private person, 0 an agent.
            {"rent_houses",
             "id INTEGER PRIMARY KEY, user_id INTEGER REFERENCES users (id), city TEXT NOT NULL,"
             " title TEXT NOT NULL, commnuity_name TEXT NOT NULL DEFAULT '', price_cents INTEGER NOT NULL,"
             " content TEXT NOT NULL DEFAULT '', contact_name TEXT NOT NULL DEFAULT '', mobile TEXT NOT NULL,"
             " identity INTEGER NOT NULL CHECK (identity IN (0, 1)), pic_paths TEXT NOT NULL DEFAULT '',"
             " add_time TEXT NOT NULL"},
        },
        {"CREATE INDEX IF NOT EXISTS company_jobs_city ON company_jobs (city, id)",
         "CREATE INDEX IF NOT EXISTS used_goods_city ON used_goods (city, id)",
         "CREATE INDEX IF NOT EXISTS rent_houses_city ON rent_houses (city, id)"},
        [](RouteTable &routes) {
            classifieds::addJobRoutes(routes);
            classifieds::addUsedGoodsRoutes(routes);
            classifieds::addRentHouseRoutes(routes);
        },
        nullptr,
    };
}

} // namespace server
