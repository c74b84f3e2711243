// Calls of the program's start: the version check. Versions marked "preview" are
// offered only while the server's update offer is on (--offer-update, or a test), so
// a plain start does not greet every user with an update.
#include "server/Area.h"
#include "server/Routes.h"
#include "server/ServerState.h"

#include <QJsonObject>
#include <QVersionNumber>

#include <optional>

namespace server {

namespace {

bool newerThanClient(const Call &call, qint64 latestCode, const QString &latestName) {
    bool ok = false;
    const qint64 clientCode = call.text(QStringLiteral("version")).toLongLong(&ok);
    if (ok)
        return clientCode < latestCode;
    const QString clientName = call.text(QStringLiteral("versionName"));
    if (clientName.isEmpty())
        return false;
    return QVersionNumber::fromString(clientName) < QVersionNumber::fromString(latestName);
}

// The latest version offered, with its two answers made once: the version check is
// the first call of every start. Kept per state of the update offer; what a test
// writes behind the routes is read afresh.
struct LatestVersion {
    qint64 code = 0;
    QString name;
    Reply newer; // "update" "yes"
    Reply same;  // "update" "no"
};
struct VersionState {
    std::optional<LatestVersion> latest[2]; // by Options::offerUpdate
};

std::optional<LatestVersion> readLatest(const Database &db, bool offerUpdate) {
    const auto latest =
        db.selectOne(QStringLiteral("SELECT version_code, version_name, path, size, update_log FROM versions"
                                    " WHERE preview = 0 OR ? ORDER BY version_code DESC LIMIT 1"),
                     {offerUpdate ? 1 : 0});
    if (!latest)
        return std::nullopt;
    const qint64 code = latest->value(QStringLiteral("version_code")).toLongLong();
    const QString name = latest->value(QStringLiteral("version_name")).toString();
    const auto answer = [&](bool update) {
        return success(QJsonObject{
            {QStringLiteral("update"), update ? QStringLiteral("yes") : QStringLiteral("no")},
            {QStringLiteral("update_log"), latest->value(QStringLiteral("update_log")).toString()},
            {QStringLiteral("path"), latest->value(QStringLiteral("path")).toString()},
            {QStringLiteral("size"), latest->value(QStringLiteral("size")).toLongLong()},
            {QStringLiteral("versionCode"), code},
            {QStringLiteral("versionName"), name},
        });
    };
    return LatestVersion{code, name, answer(true), answer(false)};
}

Reply checkVersion(Call &call) {
    const bool offerUpdate = call.state.options.offerUpdate;
    std::optional<LatestVersion> &latest = call.state.area<VersionState>().latest[offerUpdate ? 1 : 0];
    if (!latest)
        latest = readLatest(call.db(), offerUpdate);
    if (!latest)
        return refusal(QStringLiteral("暂无版本信息"));
    return newerThanClient(call, latest->code, latest->name) ? latest->newer : latest->same;
}

void versionsChanged(ServerState &state) {
    state.area<VersionState>() = {};
}

} // namespace

Area appArea() {
    Area area{
        "app",
        {
            {"versions", "id INTEGER PRIMARY KEY, version_code INTEGER NOT NULL, version_name TEXT NOT NULL,"
                         " path TEXT NOT NULL, size INTEGER NOT NULL DEFAULT 0, update_log TEXT NOT NULL DEFAULT '',"
                         " preview INTEGER NOT NULL DEFAULT 0"},
        },
        {},
        [](RouteTable &routes) {
            routes.add(QStringLiteral("main/version/checkversion"), Get | Post, Access::Public, checkVersion);
        },
        nullptr,
    };
    area.storeChanged = versionsChanged;
    return area;
}

} // namespace server
