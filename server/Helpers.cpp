/*
 * Common steps between a route handler and the store: fetching the caller's row, turning rows into
 * JSON, reading page numbers and ids, and holding an action back until an SMS code is accepted.
 * Rows become JSON through one conversion, keyValue, whether the result is a QJsonObject or text
 * being written. Helpers that can fail return either their result or the finished refusal, which
 * the caller passes on unchanged. The SMS check may answer at once or after a timer, and the
 * delayed path works on copies because the original call is gone by then.
 */
#include "server/Helpers.h"

#include "server/Money.h"
#include "server/Routes.h"
#include "server/ServerState.h"

#include "platform/foundation/Clock.h"

#include <QPointer>
#include <QRegularExpression>

namespace server {

RowOrRefusal callerRow(const Call &call, const char *table, const char *columns) {
    const auto user = call.caller();
    if (!user)
        return sessionInvalid();
    // Table, column and key names cannot be bound as parameters, so they are put into the text;
    // only the user id is bound. For "users" the condition is "id = ?", for any other table
    // "user_id = ?".
    const QLatin1String key(qstrcmp(table, "users") == 0 ? "id" : "user_id");
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(columns), QLatin1String(table), key),
        {*user});
    if (!row)
        return refusal(QStringLiteral("用户不存在"));
    return *row;
}

namespace {

// A column's value as its key carries it: a number, or a text.
struct KeyValue {
    // Tells which of the two fields below counts; the other keeps its empty value.
    bool isNumber = false;
    qint64 number = 0;
    QString text;
};

KeyValue keyValue(const Call &call, const Database::Row &row, const Key &key) {
    // A column the query did not select reads as an invalid value and is treated like NULL: "" as
    // Text, 0 as Number, and zero cents as Yuan.
    const QVariant v = row.value(QLatin1String(key.column));
    const QString text = v.isNull() ? QString() : v.toString();
    switch (key.as) {
    case As::Text:
        return {false, 0, text.isNull() ? QStringLiteral("") : text};
    case As::Number:
        return {true, v.toLongLong(), {}};
    case As::Yuan:
        return {false, 0, formatCents(v.toLongLong())};
    case As::Picture:
        return {false, 0, call.imageUrl(text)};
    }
    return {};
}

} // namespace

QJsonObject rowJson(const Call &call, const Database::Row &row, KeyMap keys) {
    QJsonObject out;
    for (const Key &key : keys) {
        const KeyValue value = keyValue(call, row, key);
        out.insert(QLatin1String(key.json), value.isNumber ? QJsonValue(value.number) : QJsonValue(value.text));
    }
    return out;
}

// Members follow the order of keys and join those already in out, whereas the QJsonObject of
// rowJson sorts its keys. A repeated key would be written twice here.
void writeRow(JsonObjectText &out, const Call &call, const Database::Row &row, KeyMap keys) {
    for (const Key &key : keys) {
        const KeyValue value = keyValue(call, row, key);
        if (value.isNumber)
            out.insert(QLatin1StringView(key.json), value.number);
        else
            out.insert(QLatin1StringView(key.json), value.text);
    }
}

QJsonArray rowsJson(const Call &call, const QList<Database::Row> &rows, KeyMap keys) {
    QJsonArray out;
    for (const Database::Row &row : rows)
        out.append(rowJson(call, row, keys));
    return out;
}

std::optional<Page> readPage(const Call &call) {
    constexpr int kMaxPageSize = 100;
    Page page;
    if (const auto number = call.param(QStringLiteral("pageNumber"))) {
        const auto n = positiveId(*number);
        if (!n)
            return std::nullopt;
        // positiveId stops at 999999999, so the value fits an int.
        page.number = int(*n);
    }
    if (const auto size = call.param(QStringLiteral("pageSize"))) {
        const auto n = positiveId(*size);
        if (!n)
            return std::nullopt;
        // A large size is cut down, not refused: 500 becomes 100, while 0 is refused above.
        page.size = int(std::min<qint64>(*n, kMaxPageSize));
    }
    return page;
}

RowsOrRefusal pagedSelect(const Call &call, const QString &sql, QVariantList args) {
    const auto page = readPage(call);
    if (!page)
        return badParameter();
    // args is a private copy, so the caller's list stays as it was. The two values must come last,
    // size before offset, to match the placeholders appended to sql.
    args << page->size << page->offset();
    return call.db().select(sql + QStringLiteral(" LIMIT ? OFFSET ?"), args);
}

Reply pagedList(const Call &call, const QString &sql, const QVariantList &args, KeyMap keys) {
    const RowsOrRefusal rows = pagedSelect(call, sql, args);
    if (const auto *refused = std::get_if<Reply>(&rows))
        return *refused;
    return success(rowsJson(call, std::get<QList<Database::Row>>(rows), keys));
}

// The first digit rules out 0, signs and leading zeros, and the nine-digit limit means the
// conversion cannot overflow.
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

namespace {

// Nothing returned means the code was accepted. The check goes through consumeCode, so it is made
// once per attempt, not repeated to look at the outcome.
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

} // namespace

Reply withSmsCode(Call &call, const QString &mobile, int purpose, const QString &code,
                  std::function<Reply(Call &)> next) {
    const qint64 wait = call.state.sms.waitBeforeCheckMs(mobile, purpose);
    if (wait <= 0) {
        if (auto refused = smsCodeRefusal(call, mobile, purpose, code))
            return *refused;
        return next(call);
    }
    // The handler returns before the timer fires, so the reference to call must not be kept; the
    // request and user id are copied instead.
    ServerState *state = &call.state;
    const QPointer<QObject> server = state->owner;
    const auto request = std::make_shared<RecordedRequest>(call.request);
    const qint64 userId = call.userId;
    return replyLater([=](std::function<void(Reply)> done) {
        platform::Clock::current().after(wait, [=] {
            // The owner is tested before state is used, since the raw pointer tells nothing about
            // whether the server still exists.
            if (!server)
                return;
            // A caller who left is not checked: a guess costs the guesser the wait.
            if (request->callerWaiting && !request->callerWaiting()) {
                done(refusal(QStringLiteral("验证码错误")));
                return;
            }
            // The new Call starts from the copied request, so the user id has to be set again
            // before next sees it. It lives only for this callback.
            Call again(*request, *state);
            again.userId = userId;
            // The code is judged as it stands after the wait, not as it stood when the request
            // came in.
            if (auto refused = smsCodeRefusal(again, mobile, purpose, code)) {
                done(*refused);
                return;
            }
            whenGiven(next(again), done);
        });
    });
}

} // namespace server
