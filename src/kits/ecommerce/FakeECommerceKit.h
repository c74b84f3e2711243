/*
 * Stands in for the e-commerce service without network or pages: requests are recorded, and their
 * callbacks wait until the driving code completes them. The kit owns its login and media store, so
 * the references it hands out last as long as the kit. State is public, to be set up beforehand
 * and inspected afterwards.
 */
#pragma once

#include "kits/ecommerce/ECommerceKit.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace kits {

class FakeECLoginService : public ECLoginService {
public:
    bool isLogin() const override { return loggedIn; }
    // After a logout the stored user remains in the field but is no longer handed out.
    ECUser sessionUser() const override { return loggedIn ? user : ECUser{}; }
    void showLogin(std::function<void(const ECLoginResult &)> done) override {
        ++loginPagesShown;
        // A second login page before the first is answered replaces its callback, which then never
        // runs.
        pendingLogin = std::move(done);
    }
    void logout() override { loggedIn = false; }

    // Answers the login page that is showing.
    void completeLogin(const ECLoginResult &result);

    bool loggedIn = false;
    ECUser user;
    int loginPagesShown = 0;
    std::function<void(const ECLoginResult &)> pendingLogin;
};

class FakeECMediaStore : public ECMediaStore {
public:
    struct Pending {
        MediaUpload upload;
        MediaProgress progress;
        MediaSuccess success;
        MediaFailure failure;
        // Shared with the handle that upload returned, which sets it to true on disposal.
        std::shared_ptr<bool> cancelled;
    };
    rx::Disposable upload(const MediaUpload &upload, MediaProgress progress, MediaSuccess success,
                          MediaFailure failure) override;
    // Answers the upload at `index` (in the order they were asked for); nothing reaches
    // an upload whose handle was disposed.
    void reportProgress(int index, qint64 sent, qint64 total);
    // The first of succeed or fail settles the upload; a later call of either finds no callback
    // and does nothing.
    void succeed(int index, const QString &url);
    void fail(int index, const rx::Error &error);
    bool isCancelled(int index) const;

    // Answered and cancelled uploads stay in the list, so an index keeps its meaning: the second
    // upload is at 1 whatever became of the first.
    QList<Pending> pending;
};

class FakeECommerceKit : public ECommerceKit {
public:
    void asyncInit() override { calls << QStringLiteral("startClient"); }
    void setEnvironment(int e) override {
        environment = e;
        calls << QStringLiteral("setEnvironment");
    }
    void setCloudPushEnabled(bool enabled) override {
        pushEnabled = enabled;
        calls << QStringLiteral("setCloudPushEnabled");
    }
    // Neither callback runs here; completeSession picks one. Starting again before that replaces
    // both.
    void asyncInit(std::function<void()> success, std::function<void(const rx::Error &)> failure) override {
        calls << QStringLiteral("startSession");
        pendingSuccess = std::move(success);
        pendingFailure = std::move(failure);
    }
    QString cloudPushDeviceId() const override { return deviceId; }
    bool handleOpenURL(const QUrl &url) override {
        openedUrls << url;
        // The same preset answer for every URL, which is recorded even when refused.
        return takesUrls;
    }
    ECLoginService &loginService() override { return login; }
    ECMediaStore &mediaStore() override { return media; }

    // Answers the pending session start.
    void completeSession(bool ok, const rx::Error &error = {});

    // The names of the set-up and start calls in the order they came, so that order can be
    // checked, for example "setEnvironment" before "startSession".
    QStringList calls;
    int environment = 0;
    bool pushEnabled = false;
    QString deviceId;
    bool takesUrls = false;
    QList<QUrl> openedUrls;
    std::function<void()> pendingSuccess;
    std::function<void(const rx::Error &)> pendingFailure;
    FakeECLoginService login;
    FakeECMediaStore media;
};

} // namespace kits
