#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace kits {

// One thing another process hands to the running program.
struct SystemEvent {
    // Activate: another start of the program; the running one comes to the front.
    enum class Kind { OpenURL, RemoteNotification, Activate };
    Kind kind = Kind::OpenURL;
    QUrl url;
    QString sourceApplication;
    QVariantMap payload;

    bool operator==(const SystemEvent &o) const {
        return kind == o.kind && url == o.url && sourceApplication == o.sourceApplication && payload == o.payload;
    }
};

// The desktop's way of handing the program a URL (as the phone does when another
// application returns) or a remote notification: `--open-url URL` and `--push JSON` on
// the command line, passed over a local socket to a program that already runs. One
// program runs per data folder: a second start brings the first to the front and ends.
// The socket lies in the user's own runtime folder and is named after the data folder;
// only the user's own processes are heard, and handed anything.
class EventBridge : public QObject {
    Q_OBJECT
public:
    // The socket of this data folder's program; empty when no folder of the user's own
    // can hold it.
    static QString defaultServerName();
    // XDG_RUNTIME_DIR when it is the user's own and closed to others, else a folder of
    // the user's own in the temporary folder (made, and closed to others). Empty when
    // neither can be had safely.
    static QString privateRuntimeDir();
    // Whether the process at the other end of a connected local socket runs as this user.
    static bool peerIsThisUser(qintptr socketDescriptor);
    // The longest message a connection may send; more closes it.
    static constexpr qint64 kMaxMessageBytes = 256 * 1024;

    explicit EventBridge(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~EventBridge() override;

    struct Arguments {
        QList<SystemEvent> events;
        QString error; // the first argument that could not be read
    };
    // Reads the events of a command line (the program's name first, other options
    // left alone).
    static Arguments parseArguments(const QStringList &arguments);

    static QByteArray encode(const SystemEvent &event);
    static std::optional<SystemEvent> decode(const QByteArray &line);

    // Hands the events to a program that already listens; false when none answers.
    bool sendToRunningInstance(const QList<SystemEvent> &events, int timeoutMs = 2000) const;
    // Listens for later launches; their events go to SystemEvents. False while another
    // program answers on the name.
    bool listen();
    bool isListening() const;

    // The entry of a launch: true when the command line's events went to a program
    // that already runs (this one should end). Otherwise it listens, and the events
    // are this launch's own: a URL waits for the delegate, a notification becomes a
    // launch option.
    bool handOverOrListen(const QStringList &arguments);

    // Gives an event to SystemEvents.
    static void deliver(const SystemEvent &event);

private:
    void accept();
    void readFrom(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};

} // namespace kits
