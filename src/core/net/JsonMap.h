#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>

// Tolerant reading of the service's JSON: a number as text, text as a number, null,
// absent or a wrong type all give the field's default and never throw.
namespace json {

// The value at a dotted key path ("resultCode.money"); Undefined when any step is
// missing or not an object.
QJsonValue at(const QJsonValue &root, QStringView path);

// The object at a path ("" for the root itself); an empty object for anything else.
QJsonObject objectAt(const QJsonValue &root, QStringView path = {});

// Text of a value: strings as they are, numbers as their decimal text (integers
// without a fraction), booleans as "1"/"0"; anything else the empty text.
QString text(const QJsonValue &v);
// Integer of a value: numbers (clamped to the 64-bit range), numeric texts, booleans; else 0.
qint64 int64(const QJsonValue &v);
double number(const QJsonValue &v);
bool boolean(const QJsonValue &v);
// The array at a value, or an empty one.
QJsonArray array(const QJsonValue &v);

inline QString text(const QJsonValue &root, QStringView path) {
    return text(at(root, path));
}
inline QString text(const QJsonObject &o, QLatin1String key) {
    return text(o.value(key));
}
inline qint64 int64(const QJsonObject &o, QLatin1String key) {
    return int64(o.value(key));
}
inline qint64 int64(const QJsonValue &root, QStringView path) {
    return int64(at(root, path));
}
inline double number(const QJsonValue &root, QStringView path) {
    return number(at(root, path));
}
inline bool boolean(const QJsonValue &root, QStringView path) {
    return boolean(at(root, path));
}

// The same readings of an element in place, without making a QJsonValue of it: the
// long lists map many of them.
QString text(QJsonValueConstRef v);
qint64 int64(QJsonValueConstRef v);

// Whether a value read as a text or a number while it lives was none: an object or an
// array, or a number too large to be held exactly. The readers still give their
// defaults; the mapping fails an answer that had one (mapping::readModel).
class SpoiledReads {
public:
    SpoiledReads();
    bool any() const;

private:
    quint64 m_before;
};

// True for an object whose "code", read as an integer, is 10000.
bool isSuccess(const QJsonValue &answer);

namespace detail {
// The keys of a FieldMap, compared with an object's keys where they lie: Qt hands an
// object's key out only as a new text, and on the long lists those texts were half of
// all the allocations. Rows keep their keys sorted, so the key after the last one
// found is tried first; any other key is searched for.
class FieldKeys {
public:
    explicit FieldKeys(const QList<const char *> &keys);
    ~FieldKeys();
    FieldKeys(const FieldKeys &) = delete;
    FieldKeys &operator=(const FieldKeys &) = delete;

    using Found = void (*)(void *context, qsizetype index, QJsonValueConstRef value);
    // Calls found, in the object's order, for each of its keys among keys, with the
    // key's index there (the last one where a key is given twice).
    void match(const QJsonObject &o, Found found, void *context) const;

private:
    struct Table;
    std::unique_ptr<Table> m_table;
};
} // namespace detail

// A model's fields by JSON key. Filling walks the object once, which is cheaper than
// one lookup per field on the wide rows of long lists.
template <typename T> class FieldMap {
public:
    using Text = QString T::*;
    using Int = qint64 T::*;

    FieldMap(std::initializer_list<std::pair<const char *, Text>> texts,
             std::initializer_list<std::pair<const char *, Int>> ints = {})
        : m_keys(keysOf(texts, ints)) {
        for (const auto &entry : texts)
            m_fields.push_back(Field{entry.second, nullptr});
        for (const auto &entry : ints)
            m_fields.push_back(Field{nullptr, entry.second});
    }

    void fill(T &model, const QJsonObject &o) const {
        struct Target {
            const FieldMap *map;
            T *model;
        } target{this, &model};
        m_keys.match(
            o,
            [](void *context, qsizetype index, QJsonValueConstRef value) {
                const auto *t = static_cast<Target *>(context);
                const Field &f = t->map->m_fields.at(index);
                if (f.text)
                    t->model->*(f.text) = text(value);
                else
                    t->model->*(f.integer) = int64(value);
            },
            &target);
    }

private:
    struct Field {
        Text text;
        Int integer;
    };
    static QList<const char *> keysOf(std::initializer_list<std::pair<const char *, Text>> texts,
                                      std::initializer_list<std::pair<const char *, Int>> ints) {
        QList<const char *> keys;
        for (const auto &entry : texts)
            keys.push_back(entry.first);
        for (const auto &entry : ints)
            keys.push_back(entry.first);
        return keys;
    }

    detail::FieldKeys m_keys;
    QList<Field> m_fields;
};

// One model per element of an array; each model maps itself with T::fromJson.
template <typename T> QList<T> mapArray(const QJsonValue &maybeArray) {
    QList<T> out;
    if (!maybeArray.isArray())
        return out;
    const QJsonArray arr = maybeArray.toArray();
    out.reserve(arr.size());
    for (const QJsonValue &element : arr)
        out.append(T::fromJson(element));
    return out;
}

} // namespace json
