/*
 * Loads pages of group-buy records for the paged base and cancels single records, reading the
 * session token afresh for each request. A cancel edits the loaded rows in place and signals last,
 * so a listener to kDeleteTag finds the answer, the shortened list and the removed index already
 * set.
 */
#include "shop/groupbuy/JQXMyCustomerViewModel.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/data/TextEnvelopeModel.h"

rx::Observable<QList<JQXMyCustomerMode>> JQXMyCustomerViewModel::pageStream(int pageNumber, int pageSize) {
    return m_service.serviceRequestMyCustomerList(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("pageSize"), QString::number(pageSize)},
         {QStringLiteral("pageNumber"), pageNumber}});
}

void JQXMyCustomerViewModel::requestDeleteGroup(const QString &groupId) {
    request<JQXForgotPasswordModel, JQXMyCustomerViewModel>(
        m_service.serviceRequestMyCustomerDel(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("groupId"), groupId}}),
        this, [groupId](JQXMyCustomerViewModel *self, const JQXForgotPasswordModel &answer) {
            if (reportUnusable(self, answer))
                return;
            self->m_deleteModel = answer;
            // Cleared before the success check: a refused cancel, or an id no longer among the
            // loaded rows, must not leave the index of an earlier removal behind.
            self->m_removedRow = -1;
            if (answer.isSuccess()) {
                QList<JQXMyCustomerMode> &rows = self->dataArray();
                for (qsizetype i = 0; i < rows.size(); ++i) {
                    if (rows.at(i).aid == groupId) {
                        rows.removeAt(i);
                        self->m_removedRow = int(i);
                        break;
                    }
                }
            }
            self->updatedContentSignal().onNext(kDeleteTag);
        });
}
