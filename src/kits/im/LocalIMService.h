#pragma once

#include "kits/im/IMKit.h"
#include "platform/foundation/Clock.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <map>
#include <memory>

class QWebSocket;

namespace kits {

// The line to the messaging service: one WebSocket, JSON text frames
// (docs/ARCHITECTURE.md, "The messaging service").
class IMWebSocketChannel : public QObject, public IMChannel {
    Q_OBJECT
public:
    // A request the service leaves unanswered this long fails.
    static constexpr qint64 kRequestTimeoutMs = 15'000;
    // A line whose service does not answer a ping this long is taken as cut.
    static constexpr qint64 kPingTimeoutMs = 10'000;
    // A message the service has not answered this long makes the line be pinged, with
    // the shorter wait: a line cut without a word is found while the user waits.
    static constexpr qint64 kSendProbeMs = 3'000;
    static constexpr qint64 kSendPingTimeoutMs = 5'000;

    explicit IMWebSocketChannel(QObject *parent = nullptr);
    ~IMWebSocketChannel() override;

    // Opens the connection; `done` hears whether it stands.
    void connectTo(const QUrl &url, std::function<void(bool connected)> done);
    void close();
    bool isConnected() const;
    void setSignedIn(bool signedIn) { m_signedIn = signedIn; }

    bool isOpen() const override { return isConnected() && m_signedIn; }
    void request(const QString &op, const QJsonObject &args, Reply reply) override;
    // Sends before the sign-in (the sign-in itself).
    void send(const QString &op, const QJsonObject &args, Reply reply, qint64 timeoutMs = kRequestTimeoutMs);
    // Pings a signed-in line; a ping left unanswered cuts it (onLost follows). A line
    // cut without a word (a network change, a frozen service) is noticed only so.
    void probe(qint64 timeoutMs = kPingTimeoutMs);

    // A connection that stood has ended (not by close()).
    std::function<void()> onLost;

private:
    void received(const QString &text);
    void lost();
    void failAll(const rx::Error &error);

    struct Pending {
        Reply reply;
        std::unique_ptr<platform::ScopedTimer> timer;
        std::unique_ptr<platform::ScopedTimer> probe; // a message's: pings a silent line
    };
    QWebSocket *m_socket = nullptr;
    std::function<void(bool)> m_connecting;
    std::unique_ptr<platform::ScopedTimer> m_connectTimer; // gives up a connection that never stands
    std::map<qint64, Pending> m_pending;
    qint64 m_nextId = 1;
    bool m_signedIn = false;
    bool m_closing = false;
    bool m_probing = false;
    platform::LifeToken m_life;
};

// Signs in to the messaging service over the channel with the account id and the
// messaging password.
class LocalIMLoginService : public IMLoginService {
public:
    explicit LocalIMLoginService(IMWebSocketChannel &channel);

    bool preLogin(const QString &personId) override;
    void setLoginInfoProvider(std::function<IMLoginInfo()> provider) override { m_provider = std::move(provider); }
    void asyncLogin(std::function<void(const rx::Error &)> completion) override;
    void asyncLogout(std::function<void()> completion) override;
    bool isCurrentLogined() const override { return m_channel.isOpen(); }
    QString currentPersonId() const override { return m_person; }
    void checkConnection() override { m_channel.probe(); }

    // Where the service listens: "messaging/address", else the stand-in's own host
    // ("hosts/probe") with "ws" and "im/".
    static QUrl serviceAddress();

private:
    void finish(const rx::Error &error);

    IMWebSocketChannel &m_channel;
    std::function<IMLoginInfo()> m_provider;
    std::function<void(const rx::Error &)> m_pending;
    QString m_person;
    platform::LifeToken m_life;
};

class LocalIMService : public IMService {
public:
    void setLogEnabled(bool enabled) override { m_logEnabled = enabled; }
    void setEnvironment(int environment) override;
    int currentEnvironment() const override { return m_environment; }
    rx::Error syncInit(const QString &appKey) override;
    std::shared_ptr<IMKit> kitForApp() override { return m_kit; }

    LocalIMLoginService *localLogin() const { return m_login; }
    // Hands a remote-notification payload that names a conversation to the push handlers.
    void handlePushPayload(const QVariantMap &payload, bool launching, int applicationState);

    // Where the kit keeps each person's store: "im" in the data folder.
    static QString storeDir();

private:
    bool m_logEnabled = true;
    int m_environment = 1;
    std::shared_ptr<IMKit> m_kit;
    LocalIMLoginService *m_login = nullptr; // owned by m_kit
};

} // namespace kits
