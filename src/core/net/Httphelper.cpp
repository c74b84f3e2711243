/*
 * Builds GET, POST and picture-upload requests and turns each into a stream of one JSON answer.
 * The public calls fill a request with describe(), add a token header where one is given, and hand
 * it to stream(), which adds the common parameter and accepted types and sends at subscription.
 * Uploads do this work inside a stream of their own, then forward the inner one. Answers pass the
 * forced-logout check on their way to the subscriber.
 */
#include "core/net/Httphelper.h"

#include "core/Notifications.h"
#include "core/net/JsonMap.h"
#include "core/net/NetworkCall.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

constexpr qint64 kShortTimeout = 10000;
constexpr qint64 kHeaderGetTimeout = 60000;
constexpr qint64 kUploadTimeout = 30000;

// Takes the map by value, so the caller's copy stays as it was; a "source" the caller had set is
// replaced.
QVariantMap withSource(QVariantMap params) {
    params.insert(QStringLiteral("source"), QStringLiteral("IOS"));
    return params;
}

// The finished request is captured by value, so a second subscription sends the same parameters
// again.
rx::Observable<QJsonValue> stream(net::RequestSpec call) {
    call.params = withSource(call.params);
    call.acceptedTypes = Httphelper::acceptedContentTypes();
    return rx::Observable<QJsonValue>::create([call](const rx::SubscriberPtr<QJsonValue> &s) {
        return net::send(
            call,
            [s](const QJsonValue &answer) {
                // Checked before the answer is delivered: logout observers are notified first, and
                // the subscriber still gets the code 40000 answer as an ordinary value.
                Httphelper().mangeForceLogout(answer);
                s->onNext(answer);
                s->onCompleted();
            },
            [s](const rx::Error &e) { s->onError(e); });
    });
}

net::RequestSpec describe(net::RequestSpec::Method method, const QString &url, const QVariantMap &params,
                          qint64 timeout) {
    net::RequestSpec r;
    r.method = method;
    r.url = url;
    r.params = params;
    r.timeoutMs = timeout;
    return r;
}

// Only "token" is taken from headerDic; its other entries are not sent. Without that key no header
// is added, while a key with an empty value still adds one.
void addTokenHeader(net::RequestSpec &r, const QVariantMap &headerDic) {
    const auto token = headerDic.constFind(QStringLiteral("token"));
    if (token != headerDic.constEnd())
        r.headers.insert(QByteArrayLiteral("token"), net::parameterText(*token).toUtf8());
}

// JPEG has no alpha channel, so pictures with one are first converted to RGB32; quality is 80 of
// 100.
QByteArray jpeg(const QImage &image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.write(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image);
    return data;
}

// File names carry the local time of the upload and the picture's index.
QString uploadFileName(int index) {
    // The time stops at whole seconds, so the index keeps the names of one upload apart: two
    // pictures end in "-0.jpg" and "-1.jpg".
    return QStringLiteral("%1-%2.jpg")
        .arg(platform::Clock::current().currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
        .arg(index);
}

} // namespace

const QStringList &Httphelper::acceptedContentTypes() {
    static const QStringList types{QStringLiteral("application/json"), QStringLiteral("text/json"),
                                   QStringLiteral("text/javascript"), QStringLiteral("text/html")};
    return types;
}

void Httphelper::mangeForceLogout(const QJsonValue &answer) const {
    if (!answer.isObject())
        return;
    const QJsonValue code = answer.toObject().value(QLatin1String("code"));
    // json::int64 also reads numeric text, so "40000" logs out just as 40000 does.
    if (!code.isUndefined() && json::int64(code) == 40000)
        platform::NotificationCenter::defaultCenter().post(notifications::kLogout);
}

rx::Observable<QJsonValue> Httphelper::AFGET(const QString &url, const QVariantMap &params) {
    return stream(describe(net::RequestSpec::Method::Get, url, params, kShortTimeout));
}

rx::Observable<QJsonValue> Httphelper::AFGET(const QString &url, const QVariantMap &params,
                                             const QVariantMap &headerDic) {
    auto r = describe(net::RequestSpec::Method::Get, url, params, kHeaderGetTimeout);
    addTokenHeader(r, headerDic);
    return stream(r);
}

rx::Observable<QJsonValue> Httphelper::AFPOST(const QString &url, const QVariantMap &params) {
    return stream(describe(net::RequestSpec::Method::Post, url, params, kShortTimeout));
}

rx::Observable<QJsonValue> Httphelper::AFPOST(const QString &url, const QVariantMap &params,
                                              const QVariantMap &headerDic) {
    // Unlike the GET with a header, this keeps the 10 s time-out.
    auto r = describe(net::RequestSpec::Method::Post, url, params, kShortTimeout);
    addTokenHeader(r, headerDic);
    return stream(r);
}

rx::Observable<QJsonValue> Httphelper::AFPOSTIMAGE(const QString &url, const QList<QImage> &image,
                                                   const QVariantMap &params, const QString &imgaeName) {
    QList<QVariantMap> entries;
    // With imgaeName "pic", two pictures become the parts "pic[0]" and "pic[1]".
    for (int i = 0; i < image.size(); ++i)
        entries.append({{QStringLiteral("image"), image[i]},
                        {QStringLiteral("imageName"), QStringLiteral("%1[%2]").arg(imgaeName).arg(i)}});
    return AFPOSTIMAGEDICT(url, entries, params);
}

rx::Observable<QJsonValue> Httphelper::AFPOSTIMAGEDICT(const QString &url, const QList<QVariantMap> &image,
                                                       const QVariantMap &params) {
    // The pictures are encoded at subscription, so an unused stream costs nothing.
    return rx::Observable<QJsonValue>::create([=](const rx::SubscriberPtr<QJsonValue> &s) {
        auto r = describe(net::RequestSpec::Method::Post, url, params, kUploadTimeout);
        for (int i = 0; i < image.size(); ++i) {
            const QVariantMap &entry = image[i];
            r.files.append({entry.value(QStringLiteral("imageName")).toString(), uploadFileName(i),
                            QByteArrayLiteral("image/jpeg"),
                            jpeg(entry.value(QStringLiteral("image")).value<QImage>())});
        }
        // Set whatever the number of pictures, so an empty list is still marked multipart.
        r.multipart = true;
        // Going through stream() gives uploads the same "source" parameter and logout check as the
        // other calls.
        return stream(r).forwardTo(s);
    });
}
