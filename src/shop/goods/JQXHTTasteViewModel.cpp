/*
 * Asks the goods service for one page, reading the session's token afresh for each request and
 * passing on the base class's page number and size.
 */
#include "shop/goods/JQXHTTasteViewModel.h"

#include "core/session/JQXUserInfoManagerShared.h"

rx::Observable<QList<JQXHomeTownGoodsModel>> JQXHTTasteViewModel::pageStream(int pageNumber, int pageSize) {
    return m_service.serviceRequestGoodsList(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("pageSize"), QString::number(pageSize)},
         {QStringLiteral("pageNumber"), pageNumber}});
}
