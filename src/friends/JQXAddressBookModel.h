#pragma once

#include "core/net/BaseModel.h"

#include <QImage>
#include <QMetaType>

// One person of the friend lists: a row of "im/user/partner" or "im/user/roaringfriend",
// or a messaging contact made by the tribe-creation page.
struct JQXAddressBookModel : BaseModel {
    QString nickName;
    QImage pice; // avatar from the messaging kit's profile cache, never from the answer
    QString pic; // full address, used unchanged
    QString pinyin;
    QString initial;
    QString mobile;
    QString accountId;
    QString status; // 2 on the roar list: already friends
    QString Selected;
    qint64 index = 0;
    int section = -1; // position on the tribe-creation page
    int row = -1;

    static JQXAddressBookModel fromJson(const QJsonValue &element) {
        using M = JQXAddressBookModel;
        static const json::FieldMap<M> fields{{{"nickName", &M::nickName},
                                               {"pic", &M::pic},
                                               {"pinyin", &M::pinyin},
                                               {"initial", &M::initial},
                                               {"mobile", &M::mobile},
                                               {"accountId", &M::accountId},
                                               {"status", &M::status},
                                               {"Selected", &M::Selected}},
                                              {{"index", &M::index}}};
        M m;
        m.mapped = element.isObject();
        fields.fill(m, element.toObject());
        return m;
    }
};
Q_DECLARE_METATYPE(JQXAddressBookModel)

// Envelopes of deleting and adding a friend.
YD_ENVELOPE_MODEL(JQXIMDeleteFriendSuccessModel);
YD_ENVELOPE_MODEL(JQXIMAddFriendSuccessModel);

// Declared by the service's answers; nothing fills it yet.
struct JQXPartnerModel : BaseModel {
    QString logo;
    QString mobile;
};
