/*
 * Turns balance and withdrawal-key requests into stored models, followed by one signal that tells
 * the page which of them changed.
 */
#include "wallet/JQXBalanceViewModel.h"

#include "wallet/JQXWalletRequest.h"

JQXBalanceViewModel::JQXBalanceViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXBalanceViewModel::~JQXBalanceViewModel() = default;

void JQXBalanceViewModel::requestSurplusMoney(const QVariantMap &params) {
    request<JQXBalanceMoney, JQXBalanceViewModel>(m_service.serviceSurplusMoney(params), this,
                                                  [](JQXBalanceViewModel *self, const JQXBalanceMoney &model) {
                                                      // An answer that could not be mapped neither
                                                      // replaces the stored model nor signals. A mapped
                                                      // refusal does both, so the page has to test
                                                      // isSuccess itself.
                                                      if (!model.mapped)
                                                          return;
                                                      self->m_balanceModel = model;
                                                      self->updatedContentSignal().onNext(QVariant());
                                                  });
}

void JQXBalanceViewModel::requestDrawCode(const QVariantMap &params) {
    JQXWalletRequest::gated<JQXDrawCodeModel, JQXBalanceViewModel>(
        this, m_drawCodeLoading, m_service.serviceRequestDrawCode(params),
        [](JQXBalanceViewModel *self, const JQXDrawCodeModel &model) {
            if (!model.mapped)
                return;
            // Stored before the signal, because the page dereferences the model inside its
            // handler.
            self->m_drawModel = model;
            self->updatedContentSignal().onNext(kDrawCode);
        });
}
