// The keyring module: QtKeychain's jobs behind KeyringBackend.
#include "platform/foundation/KeyringBackend.h"

#include <QLibrary>
#include <QObject>
#include <qt6keychain/keychain.h>

namespace {

using platform::KeyringBackend;

// Callers can tell a missing entry from a real failure; other errors, such as denied access, all
// become Failed.
KeyringBackend::Result resultOf(const QKeychain::Job &job) {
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

// Runs each keyring request as its own QtKeychain job. start() returns without waiting for the
// result, which reaches the caller through its callback when the job finishes.
class KeyringModule : public QObject, public KeyringBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "yunduoli.KeyringBackend/2")
    Q_INTERFACES(platform::KeyringBackend)

public:
    // Only Write uses data; the other operations ignore it.
    void start(Op op, const QString &service, const QString &key, const QByteArray &data, Done done) override {
        QKeychain::Job *job = nullptr;
        switch (op) {
        case Op::Read:
            job = new QKeychain::ReadPasswordJob(service, this);
            break;
        case Op::Write: {
            auto *write = new QKeychain::WritePasswordJob(service, this);
            // Stored as binary, so the bytes need not be valid text.
            write->setBinaryData(data);
            job = write;
            break;
        }
        case Op::Remove:
            job = new QKeychain::DeletePasswordJob(service, this);
            break;
        }
        job->setKey(key);
        // The job deletes itself after finishing, so the handler below takes the result and data
        // out of it at once and keeps no pointer to it.
        job->setAutoDelete(true);
        // Connected before start() so that the end of the job cannot be missed.
        connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job *finished) {
            const Result result = resultOf(*finished);
            auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished);
            // The cast is null for write and remove jobs, so bytes are passed on only for a
            // successful read.
            if (done)
                done(result, read && result == Result::Ok ? read->binaryData() : QByteArray());
        });
        job->start();
    }
    void reconnect() override {
        // libsecret (which QtKeychain loads) keeps its session with the service that
        // answered first; a new one answers nothing of it.
        using Disconnect = void (*)();
        // Looked up at run time to avoid linking libsecret; where the library or symbol is not
        // found, nothing happens.
        if (auto disconnect = reinterpret_cast<Disconnect>(
                QLibrary::resolve(QStringLiteral("secret-1"), 0, "secret_service_disconnect")))
            disconnect();
    }
};

#include "KeyringModule.moc"
