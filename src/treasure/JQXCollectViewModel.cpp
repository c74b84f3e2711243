/*
 * Supplies the pages of collected offers to the paging base class and sends deletions, with the
 * delete answer kept apart from the rows.
 */
#include "treasure/JQXCollectViewModel.h"

#include "core/net/ModelRequest.h"
#include "core/session/JQXUserInfoManagerShared.h"

JQXCollectViewModel::JQXCollectViewModel(QObject *parent) : PagedViewModel(kDefaultPageSize, parent) {}
JQXCollectViewModel::~JQXCollectViewModel() = default;

// The token is read for each page, so a changed login counts from the next request.
rx::Observable<QList<JQXCollectModel>> JQXCollectViewModel::pageStream(int pageNumber, int pageSize) {
    return m_service.serviceRequestCollectList(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("pageSize"), QString::number(pageSize)},
         {QStringLiteral("pageNumber"), pageNumber}});
}

void JQXCollectViewModel::requestDeleteCollect(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestDeleteCollect(params), &JQXCollectViewModel::m_deleteModel,
                 QVariant(kDeleteTag));
}
