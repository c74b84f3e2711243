#pragma once

#include "core/net/BaseModel.h"

// Answer of "version/checkversion": whether a newer version is offered, and where.
struct JQXRootModel : SuccessBaseModel {
    QString path; // address of the new version
    qint64 size = 0;
    QString update; // "yes" when an update is offered
    QString update_log;
    qint64 versionCode = 0;
    QString versionName;

    static JQXRootModel fromJson(const QJsonValue &answer) {
        JQXRootModel m;
        m.mapEnvelope(answer);
        m.path = json::text(answer, u"resultCode.path");
        m.size = json::int64(answer, u"resultCode.size");
        m.update = json::text(answer, u"resultCode.update");
        m.update_log = json::text(answer, u"resultCode.update_log");
        m.versionCode = json::int64(answer, u"resultCode.versionCode");
        m.versionName = json::text(answer, u"resultCode.versionName");
        return m;
    }

    // An update is offered whatever the letter case of "yes".
    bool offersUpdate() const { return isSuccess() && update.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }
};
