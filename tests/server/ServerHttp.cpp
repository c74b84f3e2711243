#include "ServerHttp.h"

#include "platform/foundation/Settings.h"

#include <QJsonDocument>
#include <QUrl>

#include <openssl/evp.h>

namespace servertest {

QString signedValue(const QJsonObject &fields, const QByteArray &key) {
    QByteArray usedKey = key;
    if (usedKey.isEmpty()) {
        const QString setting = platform::Settings::instance().value(QStringLiteral("crypto/signingKey"));
        usedKey = QByteArray::fromBase64(setting.toLatin1()).left(16);
    }
    EXPECT_EQ(usedKey.size(), 16);
    const QByteArray plain = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // PKCS#7 padding adds 1 to 16 bytes, so 16 spare bytes are enough: 20 bytes of JSON become 32,
    // and 32 become 48.
    QByteArray cipher(plain.size() + 16, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto *out = reinterpret_cast<unsigned char *>(cipher.data());
    const bool ok =
        ctx &&
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr,
                           reinterpret_cast<const unsigned char *>(usedKey.constData()), nullptr) == 1 &&
        EVP_EncryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char *>(plain.constData()),
                          int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), out + written, &last) == 1;
    EXPECT_TRUE(ok);
    // For 20 bytes of JSON the update writes 16 and the final step 16 more, so the 36-byte buffer
    // is cut to 32.
    cipher.resize(written + last);
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(cipher.toBase64())));
}

QByteArray Http::encode(const Params &params) {
    QByteArrayList pairs;
    for (const auto &[name, value] : params)
        pairs << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return pairs.join('&');
}

Answer Http::finish(QNetworkReply *reply) {
    std::unique_ptr<QNetworkReply> owned(reply);
    // On a timeout the expectation fails, but an Answer is still built. Without an HTTP response
    // its status is 0, and a body that is no JSON object gives code() -1.
    EXPECT_TRUE(test::waitUntil([&] { return reply->isFinished(); }, 10000));
    Answer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    a.body = reply->readAll();
    a.error = reply->error();
    a.json = QJsonDocument::fromJson(a.body).object();
    return a;
}

Answer Http::get(const QString &url, const Params &params) {
    QUrl u(url);
    // Given parameters replace a query already in the URL; without any, that query stays. The text
    // is already escaped, hence the strict mode.
    if (!params.isEmpty())
        u.setQuery(QString::fromLatin1(encode(params)), QUrl::StrictMode);
    return finish(m_nam.get(QNetworkRequest(u)));
}

Answer Http::post(const QString &url, const Params &form) {
    return postRaw(url, encode(form), "application/x-www-form-urlencoded");
}

Answer Http::postRaw(const QString &url, const QByteArray &body, const QByteArray &contentType) {
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return finish(m_nam.post(request, body));
}

Answer Http::postMultipart(const QString &url, QHttpMultiPart *multipart) {
    QNetworkReply *reply = m_nam.post(QNetworkRequest(QUrl(url)), multipart);
    // The multipart must outlive the upload, and as the reply's child it is deleted together with
    // it.
    multipart->setParent(reply);
    return finish(reply);
}

QNetworkReply *Http::start(const QString &url) {
    return m_nam.get(QNetworkRequest(QUrl(url)));
}

void StandInTest::SetUp() {
    ServerTest::SetUp();
    m_token = token(kPhone);
    ASSERT_FALSE(m_token.isEmpty());
}

QList<Answer> StandInTest::postAtOnce(const QString &route, const QList<Params> &forms) {
    // Declared before the replies are made and destroyed after finish() has deleted each of them.
    QNetworkAccessManager nam;
    QList<QNetworkReply *> started;
    for (const Params &form : forms) {
        QNetworkRequest request{QUrl(baseUrl() + route)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        started << nam.post(request, Http::encode(form));
    }
    QList<Answer> answers;
    for (QNetworkReply *reply : started)
        answers << http.finish(reply);
    return answers;
}

QString StandInTest::token(const char *phone) {
    return server().issueTokenForTesting(QString::fromLatin1(phone));
}

Answer StandInTest::get(const QString &route, Params params) {
    return http.get(baseUrl() + route, params);
}

Answer StandInTest::post(const QString &route, Params params) {
    return http.post(baseUrl() + route, params);
}

Params StandInTest::withToken(Params params) {
    params.prepend({QStringLiteral("token"), m_token});
    return params;
}

QString StandInTest::smsCode(const QString &phone, int type) {
    const QString t = QString::number(type);
    // The sign from this first answer must go into the second call with the same phone and type.
    const Answer sign = get(QStringLiteral("main/public/getsigncode"), {{"mobile", phone}, {"type", t}});
    EXPECT_EQ(sign.code(), 10000) << sign.body.toStdString();
    const Answer sent = get(QStringLiteral("main/public/getcode"),
                            {{"mobile", phone}, {"sign", sign.object().value("sign").toString()}, {"type", t}});
    EXPECT_EQ(sent.code(), 10000) << sent.body.toStdString();
    return server().lastSmsCode(phone);
}

Answer StandInTest::registerAndLogIn(const QString &phone, const QString &password) {
    const Answer registered =
        post(QStringLiteral("main/user/register"),
             {{"uname", phone}, {"mobile", phone}, {"passwd", password}, {"code", smsCode(phone, 1)}});
    // A failed registration is reported here, but the login is still sent and its answer returned.
    EXPECT_EQ(registered.code(), 10000) << registered.body.toStdString();
    return post(QStringLiteral("main/user/login"), {{"uname", phone}, {"passwd", password}});
}

} // namespace servertest
