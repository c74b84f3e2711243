#pragma once

#include "core/net/BaseViewModel.h"
#include "friends/JQXPartnerService.h"

// Sends a friend request over the partner call; the subscriber reads successModel's
// code to tell an accepted request from a refused one.
class JQXIMViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXIMViewModel(QObject *parent = nullptr);

    void requestAddFriend(const QVariantMap &params);
    const JQXIMAddFriendSuccessModel &successModel() const { return m_successModel; }

private:
    JQXPartnerService m_service;
    JQXIMAddFriendSuccessModel m_successModel;
};
