#pragma once

#include "friends/JQXAddressBookModel.h"
#include "platform/rx/Observable.h"

#include <variant>

#include <QJsonValue>
#include <QList>
#include <QVariantMap>

// The friend calls on the community host. Parameters go out as the caller built them.
class JQXPartnerClient {
public:
    using People = QList<JQXAddressBookModel>;

    // A list whose answer carries a "resultCode" array, whatever its code; a refusal
    // without one fails with its message, so a page never mistakes it for no friends.
    rx::Observable<People> clientRequestIMPartnerList(const QVariantMap &params);
    rx::Observable<People> clientRequestRoarFriendList(const QVariantMap &params);
    rx::Observable<JQXIMDeleteFriendSuccessModel> clientRequestDeleteFriend(const QVariantMap &params);
    rx::Observable<JQXIMAddFriendSuccessModel> clientRequestAddFriend(const QVariantMap &params);

    // The domain of the error a refused list fails with.
    static QString refusalDomain() { return QStringLiteral("JQXPartnerRefusal"); }
    // The list an answer maps to, or the refusal it is.
    static std::variant<People, rx::Error> peopleFrom(const QJsonValue &answer);
};
