/*
 * Runs batches of keyring calls in order and collects one answer for each. run() gets the backend
 * and queues the first step; next() starts one call, whose reply appends an answer and calls
 * next() again until there are as many answers as calls. Then `done` gets them all. The blocking
 * read(), write() and remove() are batches of one that waitFor() sits out in a local event loop.
 */
#include "platform/foundation/Keyring.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/KeyringBackend.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/ModulePath.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QPluginLoader>

#include <memory>

namespace platform {

namespace {

const QString kService = QStringLiteral("yunduoli");

QString keyringModulePath() {
#ifdef YD_KEYRING_MODULE
    const QString built = QStringLiteral(YD_KEYRING_MODULE);
#else
    const QString built;
#endif
    // "keyring/module" is YUNDUOLI_KEYRING_MODULE.
    return modulePath(QStringLiteral("keyring/module"), QStringLiteral("yd_keyring.so"), built);
}

// Translates between two separate enums, so the public header need not include the module's
// interface. The default covers Read.
KeyringBackend::Op backendOp(Keyring::Op op) {
    switch (op) {
    case Keyring::Op::Write:
        return KeyringBackend::Op::Write;
    case Keyring::Op::Remove:
        return KeyringBackend::Op::Remove;
    default:
        return KeyringBackend::Op::Read;
    }
}

// The calls of one run and the answers so far.
struct Run {
    QList<Keyring::Call> calls;
    // The size of this list is also the index of the next call, so each call must append exactly
    // one answer.
    Keyring::Answers answers;
    std::function<void(const Keyring::Answers &)> done;
};

} // namespace

bool Keyring::isRunning() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The interface is null without a bus connection, hence the checks before asking. A failed
    // query gives false.
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QString::fromLatin1(kSecretService)).value();
}

KeyringBackend *Keyring::backend() {
    // Loaded once and never unloaded: QtKeychain keeps its D-Bus and GLib state.
    static KeyringBackend *loaded = [] {
        auto *loader = new QPluginLoader(keyringModulePath());
        // The cast gives null for a file that did not load and also for a plugin with another
        // interface id.
        auto *found = qobject_cast<KeyringBackend *>(loader->instance());
        if (!found)
            qCWarning(lcStore) << "keyring: no module:" << loader->errorString();
        return found;
    }();
    // A keyring daemon that started again is another service: what was opened with the
    // last one is dropped first.
    static QString lastOwner;
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // The owner is the unique name the bus gave the daemon's connection, so a restarted daemon
    // shows up as a different name.
    const QString owner = bus ? bus->serviceOwner(QString::fromLatin1(kSecretService)).value() : QString();
    if (loaded && !lastOwner.isEmpty() && owner != lastOwner)
        loaded->reconnect();
    // The last name is kept while nobody owns the service. With ":1.42", then no owner, then
    // ":1.57", the final call still sees a change and reconnects; calls made in the gap reconnect
    // too.
    if (!owner.isEmpty())
        lastOwner = owner;
    return loaded;
}

namespace {

// The shared Run is held by each pending reply, which keeps the calls and answers alive between
// steps.
void next(const std::shared_ptr<Run> &run, KeyringBackend *backend) {
    const qsizetype index = run->answers.size();
    if (index == run->calls.size()) {
        run->done(run->answers);
        return;
    }
    const Keyring::Call &call = run->calls[index];
    // Without a module each call is answered with nullopt on the spot, so `done` still gets a full
    // list.
    if (!backend) {
        run->answers.append(std::nullopt);
        next(run, backend);
        return;
    }
    backend->start(backendOp(call.op), kService, call.key, call.data,
                   [run, backend, op = call.op, key = call.key](KeyringBackend::Result result, const QByteArray &data) {
                       // For a read, a missing item and a failure both become nullopt.
                       if (op == Keyring::Op::Read) {
                           run->answers.append(result == KeyringBackend::Result::Ok ? std::optional<QByteArray>(data)
                                                                                    : std::nullopt);
                       } else if (result != KeyringBackend::Result::Failed) {
                           // Empty data marks success here. NotFound lands here as well, so
                           // removing a missing item counts as done.
                           run->answers.append(QByteArray());
                       } else if (op == Keyring::Op::Remove) {
                           // Some keyrings refuse to remove what is not there: gone is gone.
                           backend->start(KeyringBackend::Op::Read, kService, key, {},
                                          [run, backend](KeyringBackend::Result found, const QByteArray &) {
                                              // Only NotFound proves the item is gone. If the read
                                              // finds it, or fails itself, the remove counts as
                                              // refused.
                                              run->answers.append(found == KeyringBackend::Result::NotFound
                                                                      ? std::optional<QByteArray>(QByteArray())
                                                                      : std::nullopt);
                                              next(run, backend);
                                          });
                           // The inner reply carries the run on. Going on from here as well would
                           // start the same call again before its answer is in.
                           return;
                       } else {
                           run->answers.append(std::nullopt);
                       }
                       next(run, backend);
                   });
}

} // namespace

void Keyring::run(const QList<Call> &calls, std::function<void(const Answers &)> done) {
    // The calls are copied into the Run, so the caller's list may go away before they are made.
    auto run = std::make_shared<Run>(Run{calls, {}, std::move(done)});
    // Fetched before queuing, so loading the module and any reconnect happen inside this call, not
    // on the next turn.
    KeyringBackend *b = backend();
    // Started on the next turn, so no answer comes before this returns.
    dispatchMain([run, b] { next(run, b); });
}

std::optional<QByteArray> Keyring::waitFor(const Call &call) {
    std::optional<QByteArray> answer;
    bool answered = false;
    QEventLoop loop;
    run({call}, [&](const Answers &answers) {
        answer = answers.value(0);
        answered = true;
        loop.quit();
    });
    // Timers and other queued events still run during the wait, so state around the caller can
    // change before this returns.
    if (!answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

std::optional<QByteArray> Keyring::read(const QString &key) {
    return waitFor({Op::Read, key, {}});
}

bool Keyring::write(const QString &key, const QByteArray &data) {
    // Success is having an answer at all: the empty data of a finished write counts as true,
    // nullopt as false.
    return waitFor({Op::Write, key, data}).has_value();
}

bool Keyring::remove(const QString &key) {
    return waitFor({Op::Remove, key, {}}).has_value();
}

} // namespace platform
