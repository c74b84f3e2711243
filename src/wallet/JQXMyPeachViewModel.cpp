/*
 * Fetches the peach counts and runs the check before a sale, keeping the last mapped answer of
 * each. An answer is stored first and announced after under its own tag, kMyPeach or kSellPeach,
 * which lets one handler on the page serve both. Only the check is gated, by m_sellChecking.
 */
#include "wallet/JQXMyPeachViewModel.h"

#include "wallet/JQXWalletRequest.h"

JQXMyPeachViewModel::JQXMyPeachViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXMyPeachViewModel::~JQXMyPeachViewModel() = default;

void JQXMyPeachViewModel::requestMyPeachNum(const QVariantMap &params) {
    request<JQXMyPeachModel, JQXMyPeachViewModel>(m_service.serviceRequestMyPeach(params), this,
                                                  [](JQXMyPeachViewModel *self, const JQXMyPeachModel &model) {
                                                      if (!model.mapped)
                                                          return;
                                                      self->m_peachModel = model;
                                                      self->updatedContentSignal().onNext(kMyPeach);
                                                  });
}

void JQXMyPeachViewModel::requestSellPeach(const QVariantMap &params) {
    JQXWalletRequest::gated<JQXSellPeachModel, JQXMyPeachViewModel>(
        this, m_sellChecking, m_service.serviceRequestSellPeach(params),
        [](JQXMyPeachViewModel *self, const JQXSellPeachModel &model) {
            // An unmapped answer stops here without a signal, and the earlier model stays.
            if (!model.mapped)
                return;
            self->m_sellModel = model;
            self->updatedContentSignal().onNext(kSellPeach);
        });
}
