#include "server/Routes.h"

#include "server/ServerState.h"

#include <QRegularExpression>

namespace server {

Database &Call::db() const {
    return state.db;
}

std::optional<QString> Call::param(const QString &name) const {
    for (const NameValues *list : {&request.query, &request.form}) {
        for (const auto &[key, value] : *list) {
            if (key == name)
                return value;
        }
    }
    return std::nullopt;
}

QString Call::token() const {
    if (auto t = param(QStringLiteral("token")))
        return *t;
    return QString::fromUtf8(request.headers.value("token"));
}

QString Call::origin() const {
    const QByteArray host = request.headers.value("host");
    static const QRegularExpression safeHost(QStringLiteral("^[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$"));
    const QString h = QString::fromLatin1(host);
    if (safeHost.match(h).hasMatch())
        return QStringLiteral("http://") + h + QLatin1Char('/');
    return QStringLiteral("http://127.0.0.1/");
}

QString Call::imageUrl(const QString &path) const {
    if (path.isEmpty() || path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
        return path;
    return origin() + QStringLiteral("images/") + path;
}

void RouteTable::add(const QString &route, int methods, Access access, Handler handler) {
    m_routes.insert(route, Route{methods, access, std::move(handler)});
}

const Route *RouteTable::find(const QString &route) const {
    const auto it = m_routes.constFind(route);
    return it == m_routes.constEnd() ? nullptr : &it.value();
}

int methodBit(const QString &method) {
    if (method == QLatin1String("GET"))
        return Get;
    if (method == QLatin1String("POST"))
        return Post;
    return OtherMethod;
}

RowOrRefusal callerRow(const Call &call, const char *columns) {
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT %1 FROM users WHERE id = ?").arg(QString::fromLatin1(columns)), {call.userId});
    if (!row)
        return refusal(QStringLiteral("用户不存在"));
    return *row;
}

std::optional<qint64> positiveId(const QString &text) {
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,8}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

bool isMobile(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^1[3-9][0-9]{9}$"));
    return pattern.match(text).hasMatch();
}

std::optional<Reply> smsCodeRefusal(Call &call, const QString &mobile, int purpose, const QString &code) {
    switch (call.state.sms.consumeCode(mobile, purpose, code)) {
    case SmsCodes::Check::Ok:
        return std::nullopt;
    case SmsCodes::Check::Wrong:
        return refusal(QStringLiteral("验证码错误"));
    case SmsCodes::Check::Expired:
        return refusal(QStringLiteral("验证码已过期，请重新获取"));
    case SmsCodes::Check::Missing:
        break;
    }
    return refusal(QStringLiteral("请先获取验证码"));
}

std::optional<Page> readPage(const Call &call) {
    constexpr int kMaxPageSize = 100;
    Page page;
    if (const auto number = call.param(QStringLiteral("pageNumber"))) {
        const auto n = positiveId(*number);
        if (!n)
            return std::nullopt;
        page.number = int(*n);
    }
    if (const auto size = call.param(QStringLiteral("pageSize"))) {
        const auto n = positiveId(*size);
        if (!n)
            return std::nullopt;
        page.size = int(std::min<qint64>(*n, kMaxPageSize));
    }
    return page;
}

} // namespace server
