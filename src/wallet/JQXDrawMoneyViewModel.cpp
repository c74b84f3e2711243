/*
 * Sends the withdrawal and the balance request and keeps the last mapped answer of each. An answer
 * is stored before the signal goes out, so a subscriber can read the matching getter at once. The
 * withdrawal runs through the gated helper with m_drawing; the balance is an ordinary request.
 */
#include "wallet/JQXDrawMoneyViewModel.h"

#include "wallet/JQXWalletRequest.h"

JQXDrawMoneyViewModel::JQXDrawMoneyViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXDrawMoneyViewModel::~JQXDrawMoneyViewModel() = default;

void JQXDrawMoneyViewModel::requestBalance(const QVariantMap &params) {
    request<JQXBalanceMoney, JQXDrawMoneyViewModel>(m_service.serviceSurplusMoney(params), this,
                                                    [](JQXDrawMoneyViewModel *self, const JQXBalanceMoney &model) {
                                                        // An unmapped answer ends here: no signal goes out
                                                        // and the earlier balance stays.
                                                        if (!model.mapped)
                                                            return;
                                                        self->m_balanceModel = model;
                                                        self->updatedContentSignal().onNext(kBalance);
                                                    });
}

void JQXDrawMoneyViewModel::requestDrawMoney(const QVariantMap &params) {
    JQXWalletRequest::gated<JQXDrawMoneySuccessModel, JQXDrawMoneyViewModel>(
        this, m_drawing, m_service.serviceRequestDrawMoney(params),
        [](JQXDrawMoneyViewModel *self, const JQXDrawMoneySuccessModel &model) {
            if (!model.mapped)
                return;
            self->m_successModel = model;
            self->updatedContentSignal().onNext(QVariant());
        });
}
