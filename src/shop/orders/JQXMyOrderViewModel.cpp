/*
 * Feeds the order list page by page and carries out receipt and cancelling on it. Each request
 * stores its answer, adjusts dataArray() if the order is still there, and only then emits its tag,
 * so a listener that reads the list or the answer sees the new state. The token is read anew for
 * every request.
 */
#include "shop/orders/JQXMyOrderViewModel.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/data/TextEnvelopeModel.h"

JQXMyOrderViewModel::JQXMyOrderViewModel(qint64 type, QObject *parent)
    : PagedViewModel<JQXMyOrderModel>(kDefaultPageSize, parent), m_eType(type) {}

JQXMyOrderViewModel::~JQXMyOrderViewModel() = default;

rx::Observable<QList<JQXMyOrderModel>> JQXMyOrderViewModel::pageStream(int pageNumber, int pageSize) {
    return m_service.serviceRequestAllMyOrderList(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("pageSize"), QString::number(pageSize)},
         {QStringLiteral("pageNumber"), pageNumber},
         {QStringLiteral("status"), m_eType}});
}

qsizetype JQXMyOrderViewModel::indexOfOrder(const QString &orderId) const {
    const QList<JQXMyOrderModel> &orders = dataArray();
    for (qsizetype i = 0; i < orders.size(); ++i)
        if (orders[i].orderId == orderId)
            return i;
    return -1;
}

void JQXMyOrderViewModel::requestOrderUpdate(const QString &orderId) {
    request<JQXForgotPasswordModel, JQXMyOrderViewModel>(
        m_service.serviceRequestOrderUpdate(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("orderId"), orderId},
             {QStringLiteral("status"), QStringLiteral("4")}}),
        this, [orderId](JQXMyOrderViewModel *self, const JQXForgotPasswordModel &answer) {
            // An unusable answer ends here: nothing is stored, the list stays as it is and no tag
            // is sent.
            if (reportUnusable(self, answer))
                return;
            self->m_orderUpdateModel = answer;
            const qsizetype index = self->indexOfOrder(orderId);
            // An accepted receipt changes the list by its filter: with 0 the order stays and its
            // status becomes "4", with 3 it no longer belongs and is removed. Under other filters
            // the list is left alone. An index of -1 means a reload has dropped the order
            // meanwhile.
            if (answer.isSuccess() && index >= 0) {
                if (self->m_eType == 0)
                    self->dataArray()[index].status = QStringLiteral("4");
                else if (self->m_eType == 3)
                    self->dataArray().removeAt(index);
            }
            self->updatedContentSignal().onNext(kUpdateTag);
        });
}

void JQXMyOrderViewModel::requestOrderCancel(const QString &orderId) {
    request<JQXForgotPasswordModel, JQXMyOrderViewModel>(
        m_service.serviceRequestOrderCancel(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("orderId"), orderId}}),
        this, [orderId](JQXMyOrderViewModel *self, const JQXForgotPasswordModel &answer) {
            if (reportUnusable(self, answer))
                return;
            self->m_orderCancelModel = answer;
            const qsizetype index = self->indexOfOrder(orderId);
            if (answer.isSuccess() && index >= 0)
                self->dataArray().removeAt(index);
            // Sent for a refused cancel too, so that the page can read the answer and show its
            // message.
            self->updatedContentSignal().onNext(kCancelTag);
        });
}
