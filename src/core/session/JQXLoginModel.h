#pragma once

#include "core/net/BaseModel.h"

#include <QJsonValue>
#include <QString>

#include <array>

// The answer of the login calls: the envelope's "code" and "message" plus the user's
// fields under "resultCode". Numbers arrive as their decimal text.
struct JQXLoginModel : BaseModel {
    qint64 code = 0;
    QString message;

    QString accessToken;
    QString userId;
    QString nickName;
    QString mobile;
    QString imgUrl;
    QString money;
    QString type;
    QString passwd;
    QString accountId;
    QString sex;
    QString grade;
    QString score;
    QString city;
    QString cityId;
    QString country;
    QString countryId;
    QString province;
    QString provinceId;
    QString bind;
    QString credit;
    QString memberType;
    QString loginStatue; // "1": the service does not trust this device yet

    using TextField = QString JQXLoginModel::*;
    struct Mapping {
        TextField field;
        const char16_t *path;
    };
    // Field to JSON key path, one row per text field under "resultCode".
    static const std::array<Mapping, 22> &keyTable();

    static JQXLoginModel fromJson(const QJsonValue &answer);

    // Whether the answer carried a value for the field: a null, an object, an array
    // or no key at all counts as absent (the store removes the avatar then).
    bool has(TextField field) const;

private:
    quint32 m_present = 0;
};
