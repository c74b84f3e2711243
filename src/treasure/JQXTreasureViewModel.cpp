/*
 * Supplies the request behind each page of offers and loads a single box's detail into
 * m_dataModel, both through the same service.
 */
#include "treasure/JQXTreasureViewModel.h"

#include "core/net/ModelRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"

JQXTreasureViewModel::JQXTreasureViewModel(QObject *parent) : PagedViewModel(kDefaultPageSize, parent) {}
JQXTreasureViewModel::~JQXTreasureViewModel() = default;

rx::Observable<QList<JQXTreasureModel>> JQXTreasureViewModel::pageStream(int pageNumber, int pageSize) {
    // The token is read for each page, so a request made after a new login carries the new one.
    return m_service.serviceRequestBoxList(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("pageSize"), QString::number(pageSize)},
         {QStringLiteral("pageNumber"), pageNumber}});
}

// The parameters go out as given; unlike pageStream, this adds no token.
void JQXTreasureViewModel::requestBoxInfo(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestBoxInfo(params), &JQXTreasureViewModel::m_dataModel,
                 QVariant(kBoxInfoTag));
}
