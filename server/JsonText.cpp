/*
 * Builds JSON as UTF-8 text directly in a byte array, without first assembling a QJsonObject. Each
 * insert first calls startMember for the comma, key and colon, then appends the value, so the two
 * steps must stay paired. Strings and numbers are written here, while nested objects and arrays
 * are handed to QJsonDocument.
 */
#include "server/JsonText.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace server {

void appendJsonString(QByteArray &out, QStringView text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const QChar *at = text.begin();
    const QChar *end = text.end();
    while (at != end) {
        const char16_t u = at->unicode();
        if (u >= 0x80) {
            // A run of others goes to UTF-8 at once.
            const QChar *start = at;
            // The whole run is converted together so that a surrogate pair is not split; half a
            // pair has no UTF-8 form of its own.
            while (at != end && at->unicode() >= 0x80)
                ++at;
            out += QStringView(start, at).toUtf8();
            continue;
        }
        ++at;
        if (u >= 0x20 && u != '"' && u != '\\') {
            out += char(u);
            continue;
        }
        out += '\\';
        switch (u) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        case '\n':
            out += 'n';
            break;
        case '\r':
            out += 'r';
            break;
        case '\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        }
    }
    out += '"';
}

void appendJsonValue(QByteArray &out, const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        return;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    case QJsonValue::String:
        appendJsonString(out, value.toString());
        return;
    case QJsonValue::Double: {
        // Whole numbers are kept as such; a fraction is written shortest.
        const QCborValue number = QCborValue::fromJsonValue(value);
        // Going through double would round large integers: 9007199254740993 would end in 2.
        if (number.isInteger()) {
            out += QByteArray::number(number.toInteger());
        } else {
            const double d = number.toDouble();
            // JSON has no notation for infinity or NaN, so both become null.
            out += std::isfinite(d) ? QByteArray::number(d, 'g', QLocale::FloatingPointShortest) : "null";
        }
        return;
    }
    case QJsonValue::Object:
        out += QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        return;
    case QJsonValue::Array:
        out += QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
        return;
    }
}

void JsonObjectText::startMember(QLatin1StringView key) {
    // A lone opening brace has length 1 and takes no comma; after {"a":1 the length is 6, so the
    // next member gets one.
    if (m_text.size() > 1)
        m_text += ',';
    // Keys are names written in code: plain ASCII goes as it is.
    const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
        const auto u = uchar(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (plain) {
        m_text += '"';
        m_text += QByteArrayView(key.data(), key.size());
        m_text += '"';
    } else {
        // Latin-1 bytes from 0x80 up are not UTF-8 as they stand: 0xe9 must become the two bytes
        // c3 a9.
        appendJsonString(m_text, QString(key));
    }
    m_text += ':';
}

void JsonObjectText::insert(QLatin1StringView key, const QString &text) {
    startMember(key);
    appendJsonString(m_text, text);
}

void JsonObjectText::insert(QLatin1StringView key, qint64 number) {
    startMember(key);
    m_text += QByteArray::number(number);
}

// An undefined value is written as null and the member stays, unlike QJsonObject::insert, which
// removes the key. Repeated keys are not merged.
void JsonObjectText::insert(QLatin1StringView key, const QJsonValue &value) {
    startMember(key);
    appendJsonValue(m_text, value);
}

} // namespace server
