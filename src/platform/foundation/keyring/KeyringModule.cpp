// The keyring module: QtKeychain's jobs, each waited for, behind KeyringBackend.
#include "platform/foundation/KeyringBackend.h"

#include <QEventLoop>
#include <QLibrary>
#include <QObject>
#include <qt6keychain/keychain.h>

namespace {

using platform::KeyringBackend;

// Runs the job to its end; user input waits meanwhile.
KeyringBackend::Result finish(QKeychain::Job &job) {
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    switch (job.error()) {
    case QKeychain::NoError:
        return KeyringBackend::Result::Ok;
    case QKeychain::EntryNotFound:
        return KeyringBackend::Result::NotFound;
    default:
        return KeyringBackend::Result::Failed;
    }
}

} // namespace

class KeyringModule : public QObject, public KeyringBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "yunduoli.KeyringBackend/1")
    Q_INTERFACES(platform::KeyringBackend)

public:
    Result read(const QString &service, const QString &key, QByteArray *data) override {
        QKeychain::ReadPasswordJob job(service);
        job.setKey(key);
        const Result r = finish(job);
        if (r == Result::Ok && data)
            *data = job.binaryData();
        return r;
    }
    Result write(const QString &service, const QString &key, const QByteArray &data) override {
        QKeychain::WritePasswordJob job(service);
        job.setKey(key);
        job.setBinaryData(data);
        return finish(job);
    }
    Result remove(const QString &service, const QString &key) override {
        QKeychain::DeletePasswordJob job(service);
        job.setKey(key);
        return finish(job);
    }
    void reconnect() override {
        // libsecret (which QtKeychain loads) keeps its session with the service that
        // answered first; a new one answers nothing of it.
        using Disconnect = void (*)();
        if (auto disconnect = reinterpret_cast<Disconnect>(
                QLibrary::resolve(QStringLiteral("secret-1"), 0, "secret_service_disconnect")))
            disconnect();
    }
};

#include "KeyringModule.moc"
