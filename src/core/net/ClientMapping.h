#pragma once

#include "core/net/JsonMap.h"
#include "platform/rx/Observable.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

// How the feature clients turn a parsed answer into what their streams emit. A
// refusal is still a value; an answer of the wrong shape becomes an empty value.
// One rule holds for every mapping: an accepted answer with a value that cannot be
// read (an object or an array where a text or number is read, a number too large to
// hold) fails as unreadable, so the page keeps what it showed instead of defaults.
namespace mapping {

inline const QString kErrorDomain = QStringLiteral("com.yunduoli.mapping");
enum ErrorCode { kRefused = 1, kNotObject = 2, kUnreadable = 3 };

inline rx::Error unreadable() {
    return rx::Error{kErrorDomain, kUnreadable, QString()};
}

// `make(answer)` under the rule above: none when it read a spoiled value of an
// accepted answer.
template <typename Make>
auto readChecked(const QJsonValue &answer, Make make) -> std::optional<decltype(make(answer))> {
    const json::SpoiledReads spoiled;
    auto made = make(answer);
    if (spoiled.any() && json::isSuccess(answer))
        return std::nullopt;
    return made;
}

template <typename T> std::optional<T> readModel(const QJsonValue &answer) {
    return readChecked(answer, [](const QJsonValue &v) { return v.isObject() ? T::fromJson(v) : T{}; });
}

// One model from the whole answer object, whatever its code; anything else gives an
// empty model.
template <typename T> rx::Observable<T> object(const rx::Observable<QJsonValue> &answers) {
    return answers.flatMap([](const QJsonValue &v) {
        std::optional<T> model = readModel<T>(v);
        if (!model)
            return rx::Observable<T>::error(unreadable());
        return rx::Observable<T>::just(*std::move(model));
    });
}

// The answer object itself; anything else gives an empty object.
inline rx::Observable<QJsonObject> raw(const rx::Observable<QJsonValue> &answers) {
    return answers.map([](const QJsonValue &v) { return v.toObject(); });
}

// One model per element of "resultCode" when it is an array, whatever the code.
template <typename T> QList<T> listOf(const QJsonValue &answer) {
    if (!answer.isObject())
        return {};
    return json::mapArray<T>(answer.toObject().value(QLatin1String("resultCode")));
}

template <typename T> std::optional<QList<T>> readList(const QJsonValue &answer) {
    return readChecked(answer, [](const QJsonValue &v) { return listOf<T>(v); });
}

template <typename T> rx::Observable<QList<T>> list(const rx::Observable<QJsonValue> &answers) {
    return answers.flatMap([](const QJsonValue &v) {
        std::optional<QList<T>> rows = readList<T>(v);
        if (!rows)
            return rx::Observable<QList<T>>::error(unreadable());
        return rx::Observable<QList<T>>::just(*std::move(rows));
    });
}

// The failures of the stricter mappings below: a refusal carries the service's
// "message"; an answer that is no JSON object, or an accepted one whose payload cannot
// be read, has none: it is a failure like the network's, never the service's "成功".
inline bool isRefusal(const rx::Error &error) {
    return error.domain == kErrorDomain && error.code == kRefused;
}

// The payload of an accepted list answer: an array, or the empty text the service sends
// for no payload (no rows). Null, an object or no "resultCode" at all is no list.
inline bool isListPayload(const QJsonValue &result) {
    return result.isArray() || (result.isString() && result.toString().isEmpty());
}

// Rows a model cannot read (its `readable()` says so, where it has one) make the whole
// list unreadable: a row of defaults would be shown as fact.
template <typename T> bool rowsReadable(const QList<T> &rows) {
    if constexpr (requires(const T &row) { row.readable(); }) {
        for (const T &row : rows) {
            if (!row.readable())
                return false;
        }
    }
    return true;
}

// The rows of an accepted answer; a list that cannot be read fails as unreadable.
template <typename T> rx::Observable<QList<T>> acceptedRows(const QJsonValue &answer) {
    if (!isListPayload(answer.toObject().value(QLatin1String("resultCode"))))
        return rx::Observable<QList<T>>::error(unreadable());
    std::optional<QList<T>> rows = readList<T>(answer);
    if (!rows || !rowsReadable(*rows))
        return rx::Observable<QList<T>>::error(unreadable());
    return rx::Observable<QList<T>>::just(*std::move(rows));
}

// As object(), but an accepted answer whose model cannot be read (its `readable()`
// says so) fails as unreadable, so defaults are not shown as the service's values; a
// refusal still comes as a value.
template <typename T> rx::Observable<T> objectReadOnSuccess(const rx::Observable<QJsonValue> &answers) {
    return answers.flatMap([](const QJsonValue &v) {
        std::optional<T> model = readModel<T>(v);
        if (!model || (json::isSuccess(v) && !model->readable()))
            return rx::Observable<T>::error(unreadable());
        return rx::Observable<T>::just(*std::move(model));
    });
}

// One model from an answer object whatever its code; an answer that is no object
// fails, so a page waiting for it does not wait for ever.
template <typename T> rx::Observable<T> objectOrFailure(const rx::Observable<QJsonValue> &answers) {
    return answers.flatMap([](const QJsonValue &v) {
        if (!v.isObject())
            return rx::Observable<T>::error(rx::Error{kErrorDomain, kNotObject, QString()});
        std::optional<T> model = readModel<T>(v);
        if (!model)
            return rx::Observable<T>::error(unreadable());
        return rx::Observable<T>::just(*std::move(model));
    });
}

// The rows of a list answer with code 10000 (the empty text: none); any other code
// fails as a refusal with its message, so the rows shown stay; an answer that is no
// object, or whose list cannot be read, fails as unreadable.
template <typename T> rx::Observable<QList<T>> listOrRefusal(const rx::Observable<QJsonValue> &answers) {
    return answers.flatMap([](const QJsonValue &v) {
        if (!v.isObject())
            return rx::Observable<QList<T>>::error(rx::Error{kErrorDomain, kNotObject, QString()});
        if (!json::isSuccess(v))
            return rx::Observable<QList<T>>::error(
                rx::Error{kErrorDomain, kRefused, json::text(v.toObject().value(QLatin1String("message")))});
        return acceptedRows<T>(v);
    });
}

// As list(), but only an answer with code 10000 fills it; such an answer whose list
// cannot be read fails as unreadable, so no empty list stands in for rows not read.
template <typename T> rx::Observable<QList<T>> listOnSuccess(const rx::Observable<QJsonValue> &answers) {
    return answers.flatMap([](const QJsonValue &v) {
        if (!json::isSuccess(v))
            return rx::Observable<QList<T>>::just(QList<T>{});
        return acceptedRows<T>(v);
    });
}

} // namespace mapping
