// "main/debug/echo" answers with everything it received, tokens included, for the
// request-layer tests. It is added only by the test fixture, never by the service.
#include "EchoRoute.h"

#include "server/Routes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace test {

namespace {

using server::Call;
using server::NameValues;
using server::RecordedRequest;
using server::Reply;

// Repeated names keep their last value here; "queryList"/"formList" keep them all.
QJsonObject asObject(const NameValues &pairs) {
    // insert() replaces the value of a key already present, so a=1&a=2 ends as {"a":"2"}.
    QJsonObject out;
    for (const auto &[name, value] : pairs)
        out.insert(name, value);
    return out;
}

// Each pair becomes a two-element array in its original order, so a=1&a=2 gives
// [["a","1"],["a","2"]] and a test can check both order and repeats.
QJsonArray asList(const NameValues &pairs) {
    QJsonArray out;
    for (const auto &[name, value] : pairs)
        out.append(QJsonArray{name, value});
    return out;
}

Reply echo(Call &call) {
    const RecordedRequest &r = call.request;
    QJsonObject headers;
    // Names are read as Latin-1 and values as UTF-8, so a header value outside ASCII comes back
    // readable.
    for (auto it = r.headers.constBegin(); it != r.headers.constEnd(); ++it)
        headers.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
    QJsonArray parts;
    for (const RecordedRequest::Part &part : r.parts) {
        // Only the size of a part's data is reported, not its bytes. The cast to qint64 picks one
        // QJsonValue constructor whatever the width of the size type.
        parts.append(QJsonObject{{QStringLiteral("name"), part.name},
                                 {QStringLiteral("fileName"), part.fileName},
                                 {QStringLiteral("contentType"), QString::fromUtf8(part.contentType)},
                                 {QStringLiteral("size"), qint64(part.data.size())}});
    }
    // A multipart body can hold file bytes that are not text, so "body" stays empty then and
    // "parts" describes the content instead.
    const bool multipart = !r.parts.isEmpty();
    return server::success(QJsonObject{
        {QStringLiteral("method"), r.method},
        {QStringLiteral("host"), r.host},
        {QStringLiteral("path"), r.path},
        {QStringLiteral("query"), asObject(r.query)},
        {QStringLiteral("queryList"), asList(r.query)},
        {QStringLiteral("rawQuery"), QString::fromUtf8(r.rawQuery)},
        {QStringLiteral("form"), asObject(r.form)},
        {QStringLiteral("formList"), asList(r.form)},
        {QStringLiteral("contentType"), QString::fromUtf8(r.contentType)},
        {QStringLiteral("body"), multipart ? QString() : QString::fromUtf8(r.body)},
        {QStringLiteral("headers"), headers},
        {QStringLiteral("parts"), parts},
    });
}

} // namespace

// One registration serves each method, so GET and POST tests read their requests back in the same
// shape.
void addEchoRoute(server::RouteTable &routes) {
    routes.add(QStringLiteral("main/debug/echo"), server::AnyMethod, server::Access::Public, echo);
}

} // namespace test
