#include "core/net/JsonMap.h"

#include <QLocale>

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
    return (path.isEmpty() ? root : at(root, path)).toObject();
}

namespace {
QString numberText(double d) {
    if (!std::isfinite(d))
        return QString();
    if (std::trunc(d) == d && std::fabs(d) < 9.007199254740992e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

qint64 clampToInt64(double d) {
    if (std::isnan(d))
        return 0;
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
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
    default:
        return 0;
    }
}

} // namespace

QString text(const QJsonValue &v) {
    return textOf(v);
}

QString text(QJsonValueConstRef v) {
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

QJsonArray array(const QJsonValue &v) {
    return v.isArray() ? v.toArray() : QJsonArray();
}

bool isSuccess(const QJsonValue &answer) {
    return answer.isObject() && int64(answer, u"code") == 10000;
}

} // namespace json
