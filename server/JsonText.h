#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QStringView>

namespace server {

// JSON written straight as compact text, as QJsonDocument writes it. Building and
// writing Qt's JSON objects costs more than the rest of a call, so the answers given
// on every call write their text directly.
void appendJsonString(QByteArray &out, QStringView text);
void appendJsonValue(QByteArray &out, const QJsonValue &value);

// One JSON object's text, its members in the order added; each key once.
class JsonObjectText {
public:
    JsonObjectText() { m_text.reserve(512); }
    void insert(QLatin1StringView key, const QString &text);
    void insert(QLatin1StringView key, qint64 number);
    void insert(QLatin1StringView key, const QJsonValue &value);
    // The object, closed.
    QByteArray text() const { return m_text + '}'; }

private:
    void startMember(QLatin1StringView key);
    QByteArray m_text = QByteArrayLiteral("{");
};

} // namespace server
