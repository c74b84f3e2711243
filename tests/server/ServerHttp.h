#pragma once

#include "ServerTest.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace servertest {

using Params = QList<QPair<QString, QString>>;

// One finished exchange with the stand-in, as the wire carried it.
struct Answer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QJsonObject json; // the body when it is a JSON object

    int code() const { return json.value(QStringLiteral("code")).toInt(-1); }
    QString message() const { return json.value(QStringLiteral("message")).toString(); }
    QJsonValue result() const { return json.value(QStringLiteral("resultCode")); }
    QJsonObject object() const { return result().toObject(); }
    QJsonArray array() const { return result().toArray(); }
};

// Plain HTTP over loopback with Qt's own client: no code of the app takes part.
class Http {
public:
    // Form/query text, every byte outside the unreserved set escaped.
    static QByteArray encode(const Params &params);

    Answer get(const QString &url, const Params &params = {});
    Answer post(const QString &url, const Params &form = {});
    Answer postRaw(const QString &url, const QByteArray &body, const QByteArray &contentType);
    Answer postMultipart(const QString &url, QHttpMultiPart *multipart); // takes the multipart
    // Starts a request and leaves it running (for slow answers).
    QNetworkReply *start(const QString &url);
    Answer finish(QNetworkReply *reply);

private:
    QNetworkAccessManager m_nam;
};

// The client's "sign" value: compact JSON, AES-128-ECB with PKCS#7 under `key` (16 bytes;
// empty: the key of the setting "crypto/signingKey"), Base64, percent-escaped. The form
// encoding escapes it once more on the way.
QString signedValue(const QJsonObject &fields, const QByteArray &key = {});

// The stand-in with a seeded account signed in.
class StandInTest : public test::ServerTest {
protected:
    static constexpr const char *kPhone = "13800138000";      // payout bound, peaches, 12 saved offers
    static constexpr const char *kOtherPhone = "13900139000"; // no payout channel, no peaches

    void SetUp() override;

    QString token(const char *phone);
    Answer get(const QString &route, Params params = {}); // route "main/user/money"
    Answer post(const QString &route, Params params = {});
    // Same, with the token of kPhone added.
    Answer getAs(const QString &route, Params params = {}) { return get(route, withToken(std::move(params))); }
    Answer postAs(const QString &route, Params params = {}) { return post(route, withToken(std::move(params))); }
    Params withToken(Params params);
    // POSTs every form to the route, each started before any answer is read (as many
    // phones at once); the answers in the forms' order.
    QList<Answer> postAtOnce(const QString &route, const QList<Params> &forms);
    // Runs the two-step SMS exchange; answers the code the stand-in made.
    QString smsCode(const QString &phone, int type);
    // A new account of that phone, registered with its SMS code, and its login answer.
    Answer registerAndLogIn(const QString &phone, const QString &password);
    // POSTs the one form field "sign" over the fields.
    Answer postSigned(const QString &route, const QJsonObject &fields) {
        return post(route, {{QStringLiteral("sign"), signedValue(fields)}});
    }

    Http http;
    QString m_token;
};

} // namespace servertest
