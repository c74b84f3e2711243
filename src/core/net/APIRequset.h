#pragma once

#include "platform/rx/Disposable.h"

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

// Receives the answers of an APIRequset.
class APIRequestDelegate {
public:
    virtual ~APIRequestDelegate() = default;
    // An answer arrived for the request sent to url.
    virtual void getDataAndUrl(const QJsonValue &data, const QString &url) = 0;
    // The request failed (GET or POST alike).
    virtual void getDataError() = 0;
};

// The delegate-based request object of the signed calls and some older pages. It
// adds nothing to the parameters and makes no forced-logout check. It keeps itself
// alive until its answer has been delivered, so callers may drop it after sending.
class APIRequset : public std::enable_shared_from_this<APIRequset> {
public:
    static std::shared_ptr<APIRequset> initWithUrl(const QString &url);

    const QString &url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    APIRequestDelegate *delegate() const { return m_delegate; }
    // A delegate that is a QObject is watched: once it is destroyed nothing is delivered.
    void setDelegate(APIRequestDelegate *delegate);

    void APIGETRequest() { APIGETRequestWithParameters({}); }
    void APIGETRequestWithParameters(const QVariantMap &params);
    void APIPOSTRequsetWithParameters(const QVariantMap &params);

    // Stops every request this object has under way; nothing more is delivered.
    void cancel();

    static const QStringList &acceptedContentTypes();

private:
    explicit APIRequset(QString url) : m_url(std::move(url)) {}
    void send(bool post, const QVariantMap &params);
    APIRequestDelegate *liveDelegate() const;

    QString m_url;
    APIRequestDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    rx::DisposeBag m_pending;
};
