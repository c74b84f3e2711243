#pragma once

#include "core/net/JsonMap.h"
#include "platform/rx/Observable.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

// How the feature clients turn a parsed answer into what their streams emit. A
// refusal is still a value; an answer of the wrong shape becomes an empty value,
// never an error.
namespace mapping {

// One model from the whole answer object, whatever its code; anything else gives an
// empty model.
template <typename T>
rx::Observable<T> object(const rx::Observable<QJsonValue> &answers) {
    return answers.map([](const QJsonValue &v) { return v.isObject() ? T::fromJson(v) : T{}; });
}

// The answer object itself; anything else gives an empty object.
inline rx::Observable<QJsonObject> raw(const rx::Observable<QJsonValue> &answers) {
    return answers.map([](const QJsonValue &v) { return v.toObject(); });
}

// One model per element of "resultCode" when it is an array, whatever the code.
template <typename T>
QList<T> listOf(const QJsonValue &answer) {
    if (!answer.isObject())
        return {};
    return json::mapArray<T>(answer.toObject().value(QLatin1String("resultCode")));
}

template <typename T>
rx::Observable<QList<T>> list(const rx::Observable<QJsonValue> &answers) {
    return answers.map([](const QJsonValue &v) { return listOf<T>(v); });
}

// The failures of the stricter mappings below: a refusal carries the service's
// "message"; an answer that is no JSON object has none.
inline const QString kErrorDomain = QStringLiteral("com.yunduoli.mapping");
enum ErrorCode { kRefused = 1, kNotObject = 2 };

inline bool isRefusal(const rx::Error &error) {
    return error.domain == kErrorDomain && error.code == kRefused;
}

// One model from an answer object whatever its code; an answer that is no object
// fails, so a page waiting for it does not wait for ever.
template <typename T>
rx::Observable<T> objectOrFailure(const rx::Observable<QJsonValue> &answers) {
    return answers.flatMap([](const QJsonValue &v) {
        if (!v.isObject())
            return rx::Observable<T>::error(rx::Error{kErrorDomain, kNotObject, QString()});
        return rx::Observable<T>::just(T::fromJson(v));
    });
}

// The rows of a list answer with code 10000 ("resultCode" not an array: none); any
// other code fails as a refusal with its message, so the rows shown stay; an answer
// that is no object fails too.
template <typename T>
rx::Observable<QList<T>> listOrRefusal(const rx::Observable<QJsonValue> &answers) {
    return answers.flatMap([](const QJsonValue &v) {
        if (!v.isObject())
            return rx::Observable<QList<T>>::error(rx::Error{kErrorDomain, kNotObject, QString()});
        if (!json::isSuccess(v))
            return rx::Observable<QList<T>>::error(
                rx::Error{kErrorDomain, kRefused, json::text(v.toObject().value(QLatin1String("message")))});
        return rx::Observable<QList<T>>::just(listOf<T>(v));
    });
}

// As list(), but only an answer with code 10000 fills it.
template <typename T>
rx::Observable<QList<T>> listOnSuccess(const rx::Observable<QJsonValue> &answers) {
    return answers.map([](const QJsonValue &v) { return json::isSuccess(v) ? listOf<T>(v) : QList<T>{}; });
}

} // namespace mapping
