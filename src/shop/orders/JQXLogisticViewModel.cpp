/*
 * Asks for the trace of one shipment and keeps the last usable answer. Carrier and waybill are
 * copied from the order at construction, while the token is read anew for each request.
 */
#include "shop/orders/JQXLogisticViewModel.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/orders/OrderState.h"

JQXLogisticViewModel::JQXLogisticViewModel(const JQXOrderDetailModel &order, QObject *parent)
    : BaseViewModel(parent), m_expresscompanyid(order.expresscompanyid), m_logisticsId(order.logisticsId) {}

JQXLogisticViewModel::~JQXLogisticViewModel() = default;

bool JQXLogisticViewModel::requestOrderLogistic() {
    const QString token = JQXUserInfoManagerShared::sharedInstance().readToken();
    if (token.isEmpty() || m_expresscompanyid.isEmpty() || m_logisticsId.isEmpty())
        return false;
    request<JQXLogisticModel, JQXLogisticViewModel>(
        m_service.serviceRequestOrderLogistic({{QStringLiteral("token"), token},
                                               {QStringLiteral("expressId"), m_expresscompanyid},
                                               {QStringLiteral("expressNumber"), m_logisticsId}}),
        this, [](JQXLogisticViewModel *self, const JQXLogisticModel &answer) {
            if (reportUnusable(self, answer))
                return;
            // Stored before the signal, since listeners read dataModel() when it fires; an
            // unusable answer has already returned and leaves the earlier trace.
            self->m_dataModel = answer;
            self->updatedContentSignal().onNext(QVariant());
        });
    return true;
}

QString JQXLogisticViewModel::stateWord(const QString &state) {
    static const QStringList words{QStringLiteral("未知"), QStringLiteral("未知"), QStringLiteral("在途中"),
                                   QStringLiteral("签收"), QStringLiteral("问题件")};
    // Index 2 gives "在途中" and 4 "问题件"; 5 or a negative index is outside the list and takes the
    // fallback.
    const int index = orderStateOf(state);
    return index >= 0 && index < words.size() ? words[index] : QStringLiteral("未知");
}
