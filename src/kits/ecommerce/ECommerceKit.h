#pragma once

#include "platform/rx/Observable.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace kits {

// The media store's spaces: public pictures (served to anyone), and the private one
// for identity cards (kept, never served).
inline const QString kMediaSpacePublic = QStringLiteral("vezede");
inline const QString kMediaSpacePrivate = QStringLiteral("jqxprivate");

struct ECUser {
    QString nick;
    QString userId;
    QString iconUrl;
    QString authCode; // the one-time proof of this login, for the program's own login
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
    QByteArray data;   // a JPEG or PNG picture
    QString space;     // kMediaSpacePublic or kMediaSpacePrivate
    QString directory; // "a/b/c", plain folder names
    QString fileName;  // a plain name; a name the space already holds is refused
};

using MediaProgress = std::function<void(qint64 sent, qint64 total)>;
using MediaSuccess = std::function<void(const QString &url)>;
using MediaFailure = std::function<void(const rx::Error &)>;

inline const QString kMediaErrorDomain = QStringLiteral("kits.mediastore");
enum MediaError {
    kMediaBadUpload = 1, // an unknown space, or no data
    kMediaTransport = 2, // no answer: connection, time-out, a broken or unexpected answer
    kMediaRefused = 3,   // the store said no (a bad name, not a picture, too big, name taken); message says why
    kMediaNoSession = 4, // nobody is logged in: the store takes uploads of a session only
};

// The e-commerce service's picture store. Progress any number of times, then exactly
// one of success (the stored picture's full address) or failure; all on the main
// thread, and none of them once the returned handle is disposed (which stops the
// upload) or the store is gone. Put the handle in the page's dispose bag.
class ECMediaStore {
public:
    virtual ~ECMediaStore() = default;
    virtual rx::Disposable upload(const MediaUpload &upload, MediaProgress progress, MediaSuccess success,
                                  MediaFailure failure) = 0;

    // The stored file's path on the store's host, "/" + directory + "/" + file name,
    // from the address that success delivered (what a submission of stored files carries).
    static QString pathOnHost(const QString &url);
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
