#pragma once

#include "platform/rx/Observable.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace kits {

// The media store's spaces: public pictures, and the private one for identity cards.
inline const QString kMediaSpacePublic = QStringLiteral("vezede");
inline const QString kMediaSpacePrivate = QStringLiteral("jqxprivate");

struct ECUser {
    QString nick;
    QString userId;
    QString iconUrl;
};

struct ECLoginResult {
    enum class Status { Success, Failure, Cancelled };
    Status status = Status::Failure;
    ECUser user;     // on success
    rx::Error error; // on failure
};

// The e-commerce service's own login (a Taobao account).
class ECLoginService {
public:
    virtual ~ECLoginService() = default;
    virtual bool isLogin() const = 0;
    virtual ECUser sessionUser() const = 0;
    // Shows the service's login page; the answer comes once.
    virtual void showLogin(std::function<void(const ECLoginResult &)> done) = 0;
    virtual void logout() = 0;
};

struct MediaUpload {
    QByteArray data;
    QString space;     // kMediaSpacePublic or kMediaSpacePrivate
    QString directory; // "a/b/c", relative
    QString fileName;
};

class ECMediaStore {
public:
    virtual ~ECMediaStore() = default;
    // The success answer carries the stored picture's full address.
    virtual void upload(const MediaUpload &upload, std::function<void(qint64 sent, qint64 total)> progress,
                        std::function<void(const QString &url)> success,
                        std::function<void(const rx::Error &)> failure) = 0;
};

class ECommerceKit {
public:
    virtual ~ECommerceKit() = default;

    // Starts the client; nothing is reported.
    virtual void asyncInit() = 0;
    virtual void setEnvironment(int environment) = 0;
    virtual void setCloudPushEnabled(bool enabled) = 0;
    // Starts the session (and the push channel when switched on).
    virtual void asyncInit(std::function<void()> success, std::function<void(const rx::Error &)> failure) = 0;
    // The cloud push channel's device id; empty before the session started.
    virtual QString cloudPushDeviceId() const = 0;
    // Whether the URL was one of the service's own returns.
    virtual bool handleOpenURL(const QUrl &url) = 0;

    virtual ECLoginService &loginService() = 0;
    virtual ECMediaStore &mediaStore() = 0;
};

} // namespace kits
