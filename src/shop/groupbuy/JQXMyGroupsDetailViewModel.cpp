/*
 * Fetches one group-buy's detail and keeps it with its row height, both stored before the signal
 * fires so that a listener reads a matching pair.
 */
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"

#include "shop/groupbuy/GroupBuyRules.h"

void JQXMyGroupsDetailViewModel::requestGroupDetail(const QVariantMap &params) {
    request<JQXGroupDetailModel, JQXMyGroupsDetailViewModel>(
        m_service.serviceRequestGroupDetail(params), this,
        [](JQXMyGroupsDetailViewModel *self, const JQXGroupDetailModel &detail) {
            // An unusable answer stops here, so the earlier detail and height stay.
            if (reportUnusable(self, detail))
                return;
            self->m_dataModel = detail;
            self->m_cellHeight = getCellHeight(detail);
            self->updatedContentSignal().onNext(QVariant());
        });
}

double JQXMyGroupsDetailViewModel::getCellHeight(const JQXGroupDetailModel &detail) {
    return groupbuy::membersRowHeight(detail);
}
