/*
 * Sends four friend requests to the community host and turns their JSON answers into models. Each
 * call goes through get, which joins a relative path to the configured host. The two list calls
 * then run through people and peopleFrom, which can turn an answer into an error, while adding and
 * deleting map the answer straight to one model object.
 */
#include "friends/JQXPartnerClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "platform/foundation/Settings.h"

namespace {

rx::Observable<QJsonValue> get(const char *path, const QVariantMap &params) {
    return Httphelper::AFGET(platform::Settings::instance().communityHost() + QLatin1String(path), params);
}

// Unpacks the variant into the stream: an rx::Error held as a value becomes the stream's own
// error, so subscribers meet a refusal in their error handler.
rx::Observable<JQXPartnerClient::People> people(const rx::Observable<QJsonValue> &answers) {
    return answers.flatMap([](const QJsonValue &answer) {
        auto mapped = JQXPartnerClient::peopleFrom(answer);
        if (auto *error = std::get_if<rx::Error>(&mapped))
            return rx::Observable<JQXPartnerClient::People>::error(*error);
        return rx::Observable<JQXPartnerClient::People>::just(std::get<JQXPartnerClient::People>(mapped));
    });
}

} // namespace

std::variant<JQXPartnerClient::People, rx::Error> JQXPartnerClient::peopleFrom(const QJsonValue &answer) {
    const QJsonValue list = answer.toObject().value(QLatin1String("resultCode"));
    // A refusal needs all three tests. A failing code with "resultCode": [] still maps to an empty
    // list, and an answer that is no object goes to the mapping as well.
    if (answer.isObject() && !list.isArray() && !json::isSuccess(answer)) {
        const QJsonObject o = answer.toObject();
        return rx::Error{refusalDomain(), int(json::int64(o.value(QLatin1String("code")))),
                         json::text(o.value(QLatin1String("message")))};
    }
    return mapping::listOf<JQXAddressBookModel>(answer);
}

rx::Observable<JQXPartnerClient::People> JQXPartnerClient::clientRequestIMPartnerList(const QVariantMap &params) {
    return people(get("im/user/partner", params));
}

rx::Observable<JQXPartnerClient::People> JQXPartnerClient::clientRequestRoarFriendList(const QVariantMap &params) {
    return people(get("im/user/roaringfriend", params));
}

rx::Observable<JQXIMDeleteFriendSuccessModel> JQXPartnerClient::clientRequestDeleteFriend(const QVariantMap &params) {
    return mapping::object<JQXIMDeleteFriendSuccessModel>(get("im/user/delfriend", params));
}

rx::Observable<JQXIMAddFriendSuccessModel> JQXPartnerClient::clientRequestAddFriend(const QVariantMap &params) {
    return mapping::object<JQXIMAddFriendSuccessModel>(get("im/user/addfriend", params));
}
