/*
 * Forwards four friend requests to one client held for the life of the service. Mapping and
 * refusals are settled in that client, so a subscriber here gets the same models and errors as one
 * calling the client directly.
 */
#pragma once

#include "core/net/LoadDataService.h"
#include "friends/JQXPartnerClient.h"

#include <memory>

// The friend pages' way to the partner calls: every stream passes through untouched.
// Each view model makes its own.
class JQXPartnerService : public LoadDataService {
public:
    using People = JQXPartnerClient::People;

    JQXPartnerService() : partnerClient(std::make_shared<JQXPartnerClient>()) {}

    rx::Observable<People> serviceRequestIMPartnerList(const QVariantMap &p) {
        return partnerClient->clientRequestIMPartnerList(p);
    }
    rx::Observable<People> serviceRequestRoarFriendList(const QVariantMap &p) {
        return partnerClient->clientRequestRoarFriendList(p);
    }
    rx::Observable<JQXIMDeleteFriendSuccessModel> serviceRequestDeleteFriend(const QVariantMap &p) {
        return partnerClient->clientRequestDeleteFriend(p);
    }
    rx::Observable<JQXIMAddFriendSuccessModel> serviceRequestAddFriend(const QVariantMap &p) {
        return partnerClient->clientRequestAddFriend(p);
    }

    // Filled by the constructor, because the four methods dereference it without a null check.
    std::shared_ptr<JQXPartnerClient> partnerClient;
};
