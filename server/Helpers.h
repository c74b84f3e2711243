#pragma once

// What the areas' routes share: the caller's row, rows to JSON, paging and the
// common checks of parameters.
#include "server/Database.h"
#include "server/JsonText.h"
#include "server/Reply.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>
#include <span>
#include <variant>

namespace server {

class Call;

// A row of the store, or the refusal to answer with instead.
using RowOrRefusal = std::variant<Database::Row, Reply>;
using RowsOrRefusal = std::variant<QList<Database::Row>, Reply>;

// The caller's row of `table` with the given columns (texts written in code, never
// taken from the request). The core table "users" is keyed by "id", every per-account
// table by "user_id". Answers 40000 without a live session, a refusal when the row is
// missing.
RowOrRefusal callerRow(const Call &call, const char *table, const char *columns);

// How a column travels in an answer.
enum class As {
    Text,    // the service sends most values as text; NULL gives ""
    Number,  // a JSON number
    Yuan,    // integer cents as a yuan text, "12.50"
    Picture, // a path under the image host as a full address
};
// One answer key and the column it comes from.
struct Key {
    const char *json;
    const char *column;
    As as = As::Text;
};
using KeyMap = std::span<const Key>;

QJsonObject rowJson(const Call &call, const Database::Row &row, KeyMap keys);
// The same members written into an object's text.
void writeRow(JsonObjectText &out, const Call &call, const Database::Row &row, KeyMap keys);
QJsonArray rowsJson(const Call &call, const QList<Database::Row> &rows, KeyMap keys);

// "pageNumber" (from 1, default 1) and "pageSize" (default 10, at most 100); nullopt
// when either is given and is not a positive whole number.
struct Page {
    int number = 1;
    int size = 10;
    qint64 offset() const { return qint64(number - 1) * size; }
};
std::optional<Page> readPage(const Call &call);
// The page the call asks for of `sql` (a SELECT with its ORDER BY, without LIMIT);
// a malformed page is refused with "参数错误".
RowsOrRefusal pagedSelect(const Call &call, const QString &sql, QVariantList args);
// The same as the success answer, the rows mapped by `keys`.
Reply pagedList(const Call &call, const QString &sql, const QVariantList &args, KeyMap keys);

// A positive whole number of at most nine digits; nullopt otherwise.
std::optional<qint64> positiveId(const QString &text);

// A mainland mobile number: eleven digits, "1" and then 3 to 9.
bool isMobile(const QString &text);

// Uses up the phone's SMS code of that purpose when `code` is it and answers
// `next(call)`; otherwise the refusal. Past a few wrong tries of the phone the check
// waits (SmsCodes::waitBeforeCheckMs) and is made only for a caller still waiting.
Reply withSmsCode(Call &call, const QString &mobile, int purpose, const QString &code,
                  std::function<Reply(Call &)> next);

} // namespace server
