#pragma once

#include "platform/rx/Observable.h"

#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>

// The stream request layer every feature client uses. Each call answers a cold
// stream: one request per subscription, the parsed answer once (refusals too, they
// are values) or the failure; disposing cancels the request.
class Httphelper {
public:
    static rx::Observable<QJsonValue> AFGET(const QString &url, const QVariantMap &params);
    // With the header field "token" taken from headerDic (60 s time-out).
    static rx::Observable<QJsonValue> AFGET(const QString &url, const QVariantMap &params,
                                            const QVariantMap &headerDic);
    static rx::Observable<QJsonValue> AFPOST(const QString &url, const QVariantMap &params);
    static rx::Observable<QJsonValue> AFPOST(const QString &url, const QVariantMap &params,
                                             const QVariantMap &headerDic);
    // Multipart: the parameters as fields, then one JPEG part per picture named
    // imgaeName[i].
    static rx::Observable<QJsonValue> AFPOSTIMAGE(const QString &url, const QList<QImage> &image,
                                                  const QVariantMap &params, const QString &imgaeName);
    // Multipart: one JPEG part per entry {"image": QImage, "imageName": part name}.
    static rx::Observable<QJsonValue> AFPOSTIMAGEDICT(const QString &url, const QList<QVariantMap> &image,
                                                      const QVariantMap &params);

    // Posts the forced logout when an answer carries code 40000.
    void mangeForceLogout(const QJsonValue &answer) const;

    static const QStringList &acceptedContentTypes();
};
