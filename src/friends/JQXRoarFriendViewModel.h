/*
 * Supplies pages of invited people to the shared paging base: pageStream turns the base's page
 * number and size into one service request.
 */
#pragma once

#include "core/net/PagedViewModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "friends/JQXPartnerService.h"

// The people who came through the user's invitation link, ten a page.
class JQXRoarFriendViewModel : public PagedViewModel<JQXAddressBookModel> {
    Q_OBJECT
public:
    explicit JQXRoarFriendViewModel(QObject *parent = nullptr, int pageSize = kDefaultPageSize)
        : PagedViewModel(pageSize, parent) {}

protected:
    rx::Observable<QList<JQXAddressBookModel>> pageStream(int pageNumber, int pageSize) override {
        // The token is read afresh for every page; the page size goes out as text, the page number
        // as a number.
        return m_service.serviceRequestRoarFriendList(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("pageSize"), QString::number(pageSize)},
             {QStringLiteral("pageNumber"), pageNumber}});
    }

private:
    JQXPartnerService m_service;
};
