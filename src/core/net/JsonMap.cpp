#include "core/net/JsonMap.h"

#include <QCborMap>
#include <QCborValue>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>

#include <cmath>
#include <limits>

namespace json {

QJsonValue at(const QJsonValue &root, QStringView path) {
    QJsonValue current = root;
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype dot = path.indexOf(QLatin1Char('.'), start);
        if (dot < 0)
            dot = path.size();
        if (!current.isObject())
            return QJsonValue(QJsonValue::Undefined);
        current = current.toObject().value(path.mid(start, dot - start));
        start = dot + 1;
    }
    return current;
}

QJsonObject objectAt(const QJsonValue &root, QStringView path) {
    if (path.isEmpty())
        return root.toObject();
    return at(root, path).toObject();
}

namespace {
thread_local quint64 t_spoiledReads = 0;

// A value that is no text or number where one is read: an object or an array, or a
// number too large to be held exactly.
void spoiled() {
    ++t_spoiledReads;
}
constexpr double kExactLimit = 9.007199254740992e15; // 2^53

// The decimal text of an integer, made in one allocation: ids and counts fill the long
// lists, and QString::number goes through the locale machinery for each.
QString integerText(qint64 n) {
    char16_t digits[24];
    qsizetype start = std::size(digits);
    quint64 rest = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        digits[--start] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (n < 0)
        digits[--start] = u'-';
    return QString(reinterpret_cast<const QChar *>(digits + start), qsizetype(std::size(digits)) - start);
}

// The text QString::number(d, 'g', QLocale::FloatingPointShortest) gives, without the
// locale machinery: the shortest digits that read back as d, in decimal form unless the
// exponent form is shorter. Zero and the other integers go to integerText.
QString fractionText(double d) {
    char scientific[32];
    const auto written = std::to_chars(std::begin(scientific), std::end(scientific), d, std::chars_format::scientific);
    // [-]D[.DDD]e(+|-)XX
    const char *at = scientific;
    const bool negative = *at == '-';
    if (negative)
        ++at;
    char digits[24];
    int count = 0;
    for (; *at != 'e'; ++at) {
        if (*at != '.')
            digits[count++] = *at;
    }
    ++at;
    const bool negativeExponent = *at++ == '-';
    int exponent = 0;
    for (; at != written.ptr; ++at)
        exponent = exponent * 10 + (*at - '0');
    if (negativeExponent)
        exponent = -exponent;
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;

    // The position of the decimal point after the first digit, as in 0.DDD x 10^point.
    const int point = exponent + 1;
    const int decimalLength = point <= 0 ? 2 - point + count : point < count ? count + 1 : point;
    const int exponentLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;

    char16_t text[48];
    int length = 0;
    if (negative)
        text[length++] = u'-';
    if (decimalLength <= exponentLength) {
        if (point <= 0) {
            text[length++] = u'0';
            text[length++] = u'.';
            for (int i = point; i < 0; ++i)
                text[length++] = u'0';
            for (int i = 0; i < count; ++i)
                text[length++] = char16_t(digits[i]);
        } else {
            for (int i = 0; i < std::max(point, count); ++i) {
                if (i == point)
                    text[length++] = u'.';
                text[length++] = i < count ? char16_t(digits[i]) : u'0';
            }
        }
    } else {
        text[length++] = char16_t(digits[0]);
        if (count > 1)
            text[length++] = u'.';
        for (int i = 1; i < count; ++i)
            text[length++] = char16_t(digits[i]);
        text[length++] = u'e';
        text[length++] = exponent < 0 ? u'-' : u'+';
        int magnitude = std::abs(exponent);
        for (int i = exponentDigits - 1; i >= 0; --i) {
            text[length + i] = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        }
        length += exponentDigits;
    }
    return QString(reinterpret_cast<const QChar *>(text), length);
}

QString numberText(double d) {
    if (!std::isfinite(d))
        return QString();
    if (std::fabs(d) >= kExactLimit)
        spoiled();
    if (std::trunc(d) == d && std::fabs(d) < kExactLimit)
        return integerText(static_cast<qint64>(d));
    return fractionText(d);
}

qint64 clampToInt64(double d) {
    if (std::isnan(d))
        return 0;
    if (d >= 9.2233720368547758e18) {
        spoiled();
        return std::numeric_limits<qint64>::max();
    }
    if (d <= -9.2233720368547758e18) {
        spoiled();
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(d);
}

// One reading for a value and for an element in place (QJsonValueConstRef).
template <typename Value> QString textOf(const Value &v) {
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        return numberText(v.toDouble());
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Object:
    case QJsonValue::Array:
        spoiled();
        return QString();
    default:
        return QString();
    }
}

template <typename Value> qint64 int64Of(const Value &v) {
    switch (v.type()) {
    case QJsonValue::Double:
        return clampToInt64(v.toDouble());
    case QJsonValue::Bool:
        return v.toBool() ? 1 : 0;
    case QJsonValue::String: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qint64 i = s.toLongLong(&ok);
        if (ok)
            return i;
        const double d = s.toDouble(&ok);
        return ok ? clampToInt64(d) : 0;
    }
    case QJsonValue::Object:
    case QJsonValue::Array:
        spoiled();
        return 0;
    default:
        return 0;
    }
}

} // namespace

QString text(const QJsonValue &v) {
    return textOf(v);
}

QString text(QJsonValueConstRef v) {
    // Most elements are texts: taking the text first spares asking for the type.
    QString s = v.toString();
    if (!s.isEmpty())
        return s;
    return textOf(v);
}

qint64 int64(const QJsonValue &v) {
    return int64Of(v);
}

qint64 int64(QJsonValueConstRef v) {
    return int64Of(v);
}

double number(const QJsonValue &v) {
    switch (v.type()) {
    case QJsonValue::Double:
        return v.toDouble();
    case QJsonValue::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QJsonValue::String: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : 0.0;
    }
    case QJsonValue::Object:
    case QJsonValue::Array:
        spoiled();
        return 0.0;
    default:
        return 0.0;
    }
}

bool boolean(const QJsonValue &v) {
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double:
        return v.toDouble() != 0.0;
    case QJsonValue::String: {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("yes") || int64(v) != 0;
    }
    default:
        return false;
    }
}

SpoiledReads::SpoiledReads() : m_before(t_spoiledReads) {}

bool SpoiledReads::any() const {
    return t_spoiledReads != m_before;
}

QJsonArray array(const QJsonValue &v) {
    return v.isArray() ? v.toArray() : QJsonArray();
}

bool isSuccess(const QJsonValue &answer) {
    return answer.isObject() && int64(answer, u"code") == 10000;
}

namespace detail {

struct FieldKeys::Table {
    // The keys in QCborValue's order, for the search.
    QList<QCborValue> keys;
    // Of each key: its index in the list given, and the entry of the key a row keeps
    // after it (-1 after the last).
    QList<qsizetype> index;
    QList<qsizetype> next;
    qsizetype first = -1;

    qsizetype find(const QCborValue &key) const {
        qsizetype low = 0;
        qsizetype high = keys.size();
        while (low < high) {
            const qsizetype mid = (low + high) / 2;
            const int c = key.compare(keys.at(mid));
            if (c == 0)
                return mid;
            if (c < 0)
                high = mid;
            else
                low = mid + 1;
        }
        return -1;
    }
};

FieldKeys::FieldKeys(const QList<const char *> &keys) : m_table(std::make_unique<Table>()) {
    // In byte order, the order the parser keeps an object's keys in; a key given
    // again takes its last index.
    std::map<QByteArray, qsizetype> byText;
    for (qsizetype i = 0; i < keys.size(); ++i)
        byText[QByteArray(keys.at(i))] = i;
    struct Entry {
        QCborValue text;
        qsizetype index;
        qsizetype rank; // in byte order
    };
    QList<Entry> entries;
    for (const auto &[text, index] : byText)
        entries.push_back(Entry{QCborValue(QLatin1StringView(text)), index, entries.size()});
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.text.compare(b.text) < 0; });
    QList<qsizetype> atRank(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        atRank[entries.at(i).rank] = i;
    Table &t = *m_table;
    for (const Entry &e : entries) {
        t.keys.push_back(e.text);
        t.index.push_back(e.index);
        t.next.push_back(e.rank + 1 < entries.size() ? atRank.at(e.rank + 1) : -1);
    }
    t.first = entries.isEmpty() ? -1 : atRank.at(0);
}

FieldKeys::~FieldKeys() = default;

void FieldKeys::match(const QJsonObject &o, Found found, void *context) const {
    const Table &t = *m_table;
    if (t.keys.isEmpty())
        return;
    // The same pairs seen as a CBOR map, whose keys compare without being copied out;
    // both walk them in the same order.
    const QCborMap pairs = QCborMap::fromJsonObject(o);
    auto value = o.constBegin();
    qsizetype hint = t.first;
    for (auto it = pairs.constBegin(), end = pairs.constEnd(); it != end; ++it, ++value) {
        const QCborValue key = it.key();
        const qsizetype at = hint >= 0 && key.compare(t.keys.at(hint)) == 0 ? hint : t.find(key);
        if (at < 0)
            continue;
        found(context, t.index.at(at), value.value());
        hint = t.next.at(at);
    }
}

} // namespace detail

} // namespace json
